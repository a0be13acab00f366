/*
 * Turns a component model into its live component by testing class names in a fixed order. The
 * first name that matches decides which create function runs, and that function receives the model
 * through a dynamic_cast. A model matching none of the names gets nullptr, and callers skip it.
 */
#include "objects/QNComponent.h"

#include "model/QNModel.h"
#include "objects/QNComponentHealth.h"
#include "objects/QNComponentIsoJump.h"
#include "objects/QNComponentMotor.h"
#include "objects/QNComponentMove.h"
#include "objects/QNComponentRotationMapper.h"
#include "objects/QNComponentSlide.h"
#include "objects/QNModelComponentHealth.h"
#include "objects/QNModelComponentMotion.h"

QNComponent* createComponent(QNModel* componentModel) {
    // A null model gives no component.
    if (!componentModel) return nullptr;
    // Classes without a runtime component (damage, spawner, wake-up, gameplay settings, …) give
    // none.
    if (componentModel->hasClassName("QNModelComponentMotor"))
        return QNComponentMotor::create(dynamic_cast<QNModelComponentMotor*>(componentModel));
    if (componentModel->hasClassName("QNModelComponentIsoJump"))
        return QNComponentIsoJump::create(dynamic_cast<QNModelComponentIsoJump*>(componentModel));
    if (componentModel->hasClassName("QNModelComponentSlide"))
        return QNComponentSlide::create(dynamic_cast<QNModelComponentSlide*>(componentModel));
    if (componentModel->hasClassName("QNModelComponentMove"))
        return QNComponentMove::create(dynamic_cast<QNModelComponentMove*>(componentModel));
    if (componentModel->hasClassName("QNModelComponentRotationMapper"))
        return QNComponentRotationMapper::create(dynamic_cast<QNModelComponentRotationMapper*>(componentModel));
    if (componentModel->hasClassName("QNModelComponentHealth"))
        return QNComponentHealth::create(dynamic_cast<QNModelComponentHealth*>(componentModel));
    return nullptr;
}
