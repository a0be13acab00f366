/*
 * A label node is built once from its model. Its bitmap-font child, tagged as the text node, is
 * anchored by alignment and filled with fixed text or the start section's name. Each update
 * advances the label's time and, after the autohide delay, starts a one-time fade of all children.
 * It then poses the text node from the model's tracks at the current time and stage, and rewrites
 * the score or loading text. setWidgetStage sets the stage and applies the pose at once without
 * advancing the time.
 */
#include "navigation/QNPObjectText.h"

#include <cstdio>

#include "framework/CCActionInterval.h"
#include "framework/CCArray.h"
#include "framework/CCLabelBMFont.h"
#include "model/QNModelController.h"
#include "navigation/QNModelFont.h"
#include "navigation/QNModelObjectLabel.h"
#include "navigation/QNPNavigationController.h"
#include "platform/DebugLog.h"
#include "presentation/QNWidgetPlayback.h"
#include "world/QNScoreRecords.h"

using namespace cocos2d;

namespace {

/// Seconds the autohide fade lasts.
constexpr float kFadeSeconds = 2.0f;

/// Where the text hangs from its position: a user text is always centred; other texts follow
/// their alignment.
CCPoint anchorFor(const QNModelObjectLabel& model) {
    if (model.action() == QNModelObjectLabel::kActionUserText) return CCPoint(0.5f, 0.5f);
    const std::string& alignment = model.alignment();
    if (alignment == QNModelObjectLabel::kAlignLeft) return CCPoint(0.0f, 0.5f);
    if (alignment == QNModelObjectLabel::kAlignRight) return CCPoint(1.0f, 0.5f);
    return CCPoint(0.5f, 0.5f);
}

// Any score type other than distance or points reads coins.
const qn::QNScoreItem& scoreItem(const qn::QNScoreRecord& record, const std::string& type) {
    if (type == QNModelObjectLabel::kScoreDistance) return record.distance;
    if (type == QNModelObjectLabel::kScorePoints) return record.points;
    return record.coins;
}

// Any amount other than best or total reads the current value.
double scoreAmount(const qn::QNScoreItem& item, const std::string& amount) {
    if (amount == QNModelObjectLabel::kAmountBest) return item.best;
    if (amount == QNModelObjectLabel::kAmountTotal) return item.total;
    return item.current;
}

} // namespace

QNPObjectText* QNPObjectText::create(QNModelObjectLabel* model) {
    if (!model) return nullptr;
    auto* label = new QNPObjectText(model);
    label->init();
    label->buildTextNode();
    return static_cast<QNPObjectText*>(label->autorelease());
}

QNPObjectText::QNPObjectText(QNModelObjectLabel* model) : m_model(model) {
    setKind(kKindLabel);
}

void QNPObjectText::buildTextNode() {
    CCLabelBMFont* node = QNModelFont::createLabelForId(m_model->fontId());
    // Without a font the label gets no child, so textNode stays nullptr and update stops after the
    // time and fade steps.
    if (!node) {
        qn::logLine("[QNPObjectText] - label %u (%s) has no font: it shows nothing", m_model->id(),
                    m_model->displayName().c_str());
        return;
    }
    node->setAnchorPoint(anchorFor(*m_model));
    node->setTracking((int)m_model->tracking());
    const std::string& action = m_model->action();
    if (action == QNModelObjectLabel::kActionUserText) {
        node->setString(m_model->text());
    } else if (action == QNModelObjectLabel::kActionStartSceneName) {
        const int section = QNPNavigationController::sharedController()->startSection();
        qn::logLine(" secene ID: %d", section);
        // A start section of 0 or below, or an id that no model has, leaves the text node's string
        // unset.
        QNModel* scene = section > 0
                             ? QNModelController::sharedModelController()->modelById((unsigned int)section)
                             : nullptr;
        if (scene) {
            const std::string name = scene->displayName();
            qn::logLine(" secene NAME: %s", name.c_str());
            node->setString(name);
        }
    }
    node->setTag(kTextTag);
    // The text node is drawn at the model's depth within this label.
    addChild(node, m_model->depth());
}

CCLabelBMFont* QNPObjectText::textNode() const {
    return dynamic_cast<CCLabelBMFont*>(getChildByTag(kTextTag));
}

QNModel* QNPObjectText::model() const {
    return m_model;
}

void QNPObjectText::reset() {
    m_time = 0.0f;
}

void QNPObjectText::setWidgetStage(int stage) {
    setStage(stage);
    update(0.0f);
}

void QNPObjectText::update(float dt) {
    QNPObject::update(dt);
    m_time += dt;
    const float autohide = m_model->autohide();
    // The fade runs only once, since m_faded blocks later runs; from then on update stops setting
    // the opacity, so the fade can finish. An autohide of 0 or below never fades. The fade covers
    // every child, not just the text node.
    if (autohide > 0.0f && isVisible() && !m_faded && m_time >= autohide) {
        for (CCObject* child : getChildren()->data())
            static_cast<CCNode*>(child)->runAction(CCFadeTo::create(kFadeSeconds, 0));
        m_faded = true;
    }
    CCLabelBMFont* node = textNode();
    if (!node) return;
    // The pose uses this label's own time and stage. For models that stick to an edge, the pose
    // position is mapped onto the screen.
    const QNWidgetPose pose = widgetPoseAt(m_model, m_time, m_stage);
    node->setRotation(pose.rotation);
    node->setScaleX(pose.scale.x);
    node->setScaleY(pose.scale.y);
    node->setPosition(m_model->sticksToEdge() ? QNModelObject::anchoredToScreen(pose.position)
                                              : pose.position);
    if (!m_faded) node->setOpacity(widgetOpacity(pose.opacity, 1.0f));

    const std::string& action = m_model->action();
    if (action == QNModelObjectLabel::kActionScore) {
        writeScore(node);
    } else if (action == QNModelObjectLabel::kActionLoadingCounter) {
        char text[16];
        // The controller's loading progress written as a plain integer, such as 42.
        std::snprintf(text, sizeof text, "%d", QNModelController::sharedModelController()->loadingProgress());
        node->setString(text);
    }
}

void QNPObjectText::writeScore(CCLabelBMFont* node) {
    const std::string& world = m_model->world();
    // Static so that key, a reference, can bind to it for the global world.
    static const std::string global;
    // The current world means the navigation controller's world key; any other world name is used
    // as the key itself.
    const std::string& key = world == QNModelObjectLabel::kWorldCurrent
                                 ? QNPNavigationController::sharedController()->worldKey()
                             : world == QNModelObjectLabel::kWorldGlobal ? global
                                                                         : world;
    const std::string& type = m_model->scoreType();
    const double value = scoreAmount(scoreItem(qn::scoreRecord(key), type), m_model->amount());
    char text[48];
    // A distance is rounded to whole points; points and coins are whole numbers already.
    if (type == QNModelObjectLabel::kScoreDistance)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%lld", (long long)value);
    node->setString(text);
}

// A fixed 100 by 100 box, whatever the text's size. It is centred on the game-layer position plus
// the text node's position, or on the game-layer position alone when there is no text node.
CCRect QNPObjectText::boundingBox() {
    CCPoint centre = gameLayerPosition();
    if (CCLabelBMFont* node = textNode()) centre = centre + node->getPosition();
    return CCRect(centre.x - 50.0f, centre.y - 50.0f, 100.0f, 100.0f);
}
