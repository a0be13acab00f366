#include "objects/QNComponent.h"

#include "model/QNModel.h"
#include "objects/QNComponentHealth.h"
#include "objects/QNModelComponentHealth.h"

QNComponent* createComponent(QNModel* componentModel) {
    if (!componentModel) return nullptr;
    // Classes without a runtime component (damage, spawner, wake-up, gameplay settings, …) give
    // none; the motion components join this list as they are written.
    if (componentModel->hasClassName("QNModelComponentHealth"))
        return QNComponentHealth::create(dynamic_cast<QNModelComponentHealth*>(componentModel));
    return nullptr;
}
