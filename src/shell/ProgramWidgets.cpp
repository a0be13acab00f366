// The one place that knows every widget family, so their creators are registered whatever the
// linker keeps: assembling the program calls registerWidgetClasses().
#include "shell/ProgramWidgets.h"

#include "framework/CCNode.h"
#include "model/QNPAttributeBoolean.h"
#include "navigation/QNModelObjectButton.h"
#include "navigation/QNModelObjectButtonPowerup.h"
#include "navigation/QNModelObjectButtonPurchase.h"
#include "navigation/QNPObjectButtonPowerup.h"
#include "navigation/QNPObjectButtonPurchase.h"
#include "navigation/QNModelObjectImage.h"
#include "navigation/QNModelObjectLabel.h"
#include "navigation/QNModelObjectControls.h"
#include "navigation/QNModelObjectLoadingBar.h"
#include "navigation/QNPObjectAccelerometer.h"
#include "navigation/QNPObjectButtonJoystick.h"
#include "navigation/QNPObjectSwipeControl.h"
#include "navigation/QNPObjectButton.h"
#include "navigation/QNPObjectImage.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPObjectLoadingBar.h"
#include "navigation/QNPObjectText.h"
#include "navigation/QNSceneBuildHooks.h"
#include "navigation/QNWidgetFactory.h"
#include "navigation/QNLockWidgets.h"
#include "objects/QNPObject.h"
#include "objects/QNPObjectFactory.h"
#include "presentation/QNAnimationChildren.h"
#include "presentation/QNModelAnimation.h"
#include "presentation/QNWidgetPlayback.h"
#include "shell/QNPInputController.h"
#include "world/QNPGameFieldCamera.h"
#include "world/QNPScreenScene.h"

using namespace cocos2d;

namespace {

/// Objects inside an animation shown in a running world live in its game layer and physics world;
/// elsewhere they get no game layer.
void embedInRunningWorld(QNPObject* object) {
    // Needs a world layer that has both a world model and a game layer. If any of the three is
    // missing, the object's game layer is cleared, so the same object built while a menu is
    // showing gets no game layer.
    QNPScreenScene* world = QNPNavigationController::sharedController()->worldLayer();
    if (!world || !world->worldModel() || !world->gameLayer()) {
        object->setGameLayer(nullptr);
        return;
    }
    object->setGameLayer(world->gameLayer());
    // Only asset objects get a body, and only when the world has a physics world. Other objects
    // just join the game layer.
    if (auto* asset = dynamic_cast<QNPObjectAsset*>(object))
        if (world->physicsWorld()) asset->createBody(world->physicsWorld(), true);
}

// An exact string match against these six model class names. Only children of these classes are
// built by the object factory in buildChild. Every other class goes on to the image check or the
// base factory.
bool isEmbeddedObjectClass(const std::string& cls) {
    return cls == "QNModelObjectAssetUnit" || cls == "QNModelObjectAssetParticles" ||
           cls == "QNModelObjectAssetLight" || cls == "QNModelObjectAssetTrail" ||
           cls == "QNModelObjectAssetFlag" || cls == "QNModelObjectAssetPowerup";
}

/// Places the children of composite animations from their object models; pictures become image
/// widgets, units, powerups and effects come from the object factory.
class AnimationChildFactory : public QNPAnimationChildFactory {
public:
    // Children that are not object models sort at depth 0. For example, an object at depth 0 with
    // a spawner gets -1, while one at depth 3 with a spawner keeps 3.
    int depthOf(const QNModel* child) const override {
        auto* object = dynamic_cast<const QNModelObject*>(child);
        if (!object) return 0;
        // A spawner at depth 0 goes behind what it spawns.
        return object->depth() == 0 && object->hasSpawner() ? -1 : object->depth();
    }

    // Position, rotation and scale are sampled at time 0 of frame 0. A child that is not an object
    // model gets a default-constructed placement. The depth comes from depthOf, so the spawner
    // rule applies here too.
    QNChildPlacement placementOf(const QNModel* child) const override {
        QNChildPlacement placement;
        auto* object = dynamic_cast<const QNModelObject*>(child);
        if (!object) return placement;
        placement.depth = depthOf(child);
        placement.position = object->position(0.0f, 0);
        placement.rotation = object->rotation(0.0f, 0);
        const CCPoint scale = object->scale(0.0f, 0);
        placement.scaleX = scale.x;
        placement.scaleY = scale.y;
        placement.hasSpawner = object->hasSpawner();
        return placement;
    }

    // The checks run in a fixed order: embedded object classes first, then plain images, then the
    // base factory. A null child builds nothing.
    CCNode* buildChild(QNModel* child, QNModelAnimation* animation, CCNode* owner,
                       bool spawnersActive) override {
        if (!child) return nullptr;
        if (isEmbeddedObjectClass(child->className())) {
            QNPObject* object = createObject(child);
            if (!object) return nullptr;
            // The spawning flag is only set while the animation has spawners active. Otherwise the
            // object keeps the flag it was created with.
            if (spawnersActive) object->setSpawning(static_cast<QNModelObject*>(child)->hasSpawner());
            // Powerup objects are marked attached, but only when they are also assets.
            if (object->hasKind(QNPObject::kKindPowerup))
                if (auto* asset = dynamic_cast<QNPObjectAsset*>(object)) asset->setAttached(true);
            embedInRunningWorld(object);
            return object;
        }
        // The image model's own "Stick To Edge" attribute is switched off before its widget is
        // built. The change stays on the model after this call.
        if (child->className() == "QNModelObjectImage") {
            auto* image = static_cast<QNModelObjectImage*>(child);
            if (auto* stick = dynamic_cast<QNPAttributeBoolean*>(image->attributeNamed("Stick To Edge")))
                stick->set(false, true);
            // Without an animation, the image plays at speed 1 and loops.
            return QNPObjectImage::create(image, animation ? animation->animationSpeed() : 1.0f,
                                          animation ? animation->isLooped() : true);
        }
        // Children of any other class fall through to the base factory.
        return QNPAnimationChildFactory::buildChild(child, animation, owner, spawnersActive);
    }
};

// The model is ignored. This adapts QNModelObject::anchoredToScreen to the callback shape that
// widget playback takes.
CCPoint anchorToScreen(const QNModel* model, const CCPoint& position) {
    (void)model;
    return QNModelObject::anchoredToScreen(position);
}

// One template serves every plain button class. The model is cast to Model, so a mismatched model
// reaches create as null.
template <typename Model> CCNode* buildButton(QNModel* model, QNPScreen* screen) {
    return QNPObjectButton::create(dynamic_cast<Model*>(model), screen);
}

} // namespace

namespace qn {

// The animation child factory is static, so the pointer handed to setShared stays valid for the
// whole process. Calling again re-installs the same object.
void registerWidgetClasses() {
    static AnimationChildFactory animationChildren;
    QNPAnimationChildFactory::setShared(&animationChildren);
    QNWidgetPlayback::setEdgeAnchor(anchorToScreen);
    // The scene build hook is the one registration kept behind a flag, so repeat calls do not add
    // it again.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        addSceneBuildHook(QNPObjectButtonSwitch::clearSwitchStates);
    }
    // The input controller is looked up at each press, not once here. A switch therefore reaches
    // the running world's controller when a world is running, and the menu controller otherwise.
    QNPObjectButtonSwitch::setActionSender([](int id, CCObject* sender) {
        QNPInputController::sharedInputController()->actionPressed(id, sender);
    });

    // The image, loading bar and label creators return null for a model of the wrong class.
    // Otherwise each widget's z order follows its model's depth.
    registerWidgetCreator("QNModelObjectImage", [](QNModel* model, QNPScreen*) -> CCNode* {
        auto* image = dynamic_cast<QNModelObjectImage*>(model);
        if (!image) return nullptr;
        // Screen images always play at speed 1 and loop, unlike images inside animations.
        QNPObjectImage* node = QNPObjectImage::create(image, 1.0f, true);
        node->setZOrder(image->depth());
        return node;
    });
    registerWidgetCreator("QNModelObjectLoadingBar", [](QNModel* model, QNPScreen*) -> CCNode* {
        auto* bar = dynamic_cast<QNModelObjectLoadingBar*>(model);
        if (!bar) return nullptr;
        QNPObjectLoadingBar* node = QNPObjectLoadingBar::create(bar);
        node->setZOrder(bar->depth());
        return node;
    });
    registerWidgetCreator("QNModelObjectLabel", [](QNModel* model, QNPScreen*) -> CCNode* {
        auto* label = dynamic_cast<QNModelObjectLabel*>(model);
        if (!label) return nullptr;
        QNPObjectText* node = QNPObjectText::create(label);
        node->setZOrder(label->depth());
        return node;
    });
    // The manipulator and swipe creators pass their cast straight to create, so a mismatched model
    // arrives there as null.
    registerWidgetCreator("QNModelObjectManipulator", [](QNModel* model, QNPScreen*) -> CCNode* {
        return QNPObjectButtonJoystick::create(dynamic_cast<QNModelObjectManipulator*>(model));
    });
    registerWidgetCreator("QNModelObjectSwipeControl", [](QNModel* model, QNPScreen*) -> CCNode* {
        return QNPObjectSwipeControl::create(dynamic_cast<QNModelObjectSwipeControl*>(model));
    });
    // The one accelerometer takes the screen's model; nothing is added to the screen.
    registerWidgetCreator("QNModelObjectAccelerometer", [](QNModel* model, QNPScreen* screen) -> CCNode* {
        // Returns null in every case, so the screen adds no node for an accelerometer.
        if (auto* accelerometer = dynamic_cast<QNModelObjectAccelerometer*>(model))
            QNPObjectAccelerometer::sharedAccelerometer()->setModelFromScreen(accelerometer, screen);
        return nullptr;
    });
    // The lock widgets register their own creators at this point, between the single-class
    // creators and the buttons.
    registerLockWidgets();
    // These six button classes share one creator. Each builds a plain QNObjectButton from the
    // model viewed as QNModelObjectButton.
    for (const char* cls :
         {"QNModelObjectButton", "QNModelObjectButtonControl", "QNModelObjectButtonUrl",
          "QNModelObjectButtonFacebook", "QNModelObjectButtonSwitch", "QNModelObjectButtonSoundControl"})
        registerWidgetCreator(cls, buildButton<QNModelObjectButton>);
    // Powerup and purchase buttons each have their own widget type, built with the screen.
    registerWidgetCreator("QNModelObjectButtonPowerup", [](QNModel* model, QNPScreen* screen) -> CCNode* {
        return QNPObjectButtonPowerup::create(dynamic_cast<QNModelObjectButtonPowerup*>(model), screen);
    });
    registerWidgetCreator("QNModelObjectButtonPurchase", [](QNModel* model, QNPScreen* screen) -> CCNode* {
        return QNPObjectButtonPurchase::create(dynamic_cast<QNModelObjectButtonPurchase*>(model), screen);
    });
}

} // namespace qn
