// The registry: ids, classes, run-time models, removal, components, the particle hook, refreshes
// and cleaning.

#include "ModelTestSupport.h"
#include "model/QNModel.h"
#include "model/QNModelComponent.h"
#include "model/QNModelCompound.h"
#include "model/QNPAttributeParticlesEmitters.h"
#include "model/QNPAttributeReference.h"
#include "navigation/QNModelScreen.h"
#include "navigation/QNNode.h"
#include "shell/ProgramAssembly.h"

using namespace cocos2d;
using namespace modeltest;

namespace {

/// A particle effect with an emitters attribute.
class ParticlesModel : public QNModelCompound {
public:
    ParticlesModel() : QNModelCompound("QNModelObjectAssetParticles") {
        emitters = static_cast<QNPAttributeParticlesEmitters*>(
            addAttribute("Emitters", QNPAttribute::kTypeParticlesEmitters));
    }
    QNPAttributeParticlesEmitters* emitters;

protected:
    QNModel* createEmptyCopy() const override { return new ParticlesModel(); }
};

/// An object with an owned animation.
class AnimatedModel : public QNModelCompound {
public:
    explicit AnimatedModel(const char* className = "QNModelObjectImage") : QNModelCompound(className) {
        animation =
            static_cast<QNPAttributeAnimation*>(addAttribute("Animation", QNPAttribute::kTypeAnimation));
    }
    QNPAttributeAnimation* animation;

protected:
    QNModel* createEmptyCopy() const override { return new AnimatedModel(className().c_str()); }
};

QNModel* plainModel(const char* className, unsigned int id) {
    QNModel* model = new QNModel(className);
    model->setId(id);
    return model;
}

} // namespace

class ModelControllerTest : public ModelTest {};

// Each registry check below goes by the model object, not just its id: a second model with a taken
// id is refused and cannot remove the first. setId re-keys the registry or is refused.
TEST_F(ModelControllerTest, IdsAreUniqueAndOnlyTheRegisteredModelCanBeRemoved) {
    QNModel* first = plainModel("QNModelFont", 40);
    QNModel* impostor = plainModel("QNModelFont", 40);
    controller()->addModel(first);
    controller()->addModel(impostor); // id taken: the caller keeps it
    // The second addModel with id 40 is refused, so the id still resolves to the first model and
    // the font class lists one model.
    EXPECT_EQ(controller()->modelById(40), first);
    EXPECT_EQ(controller()->modelsOfClass("QNModelFont").size(), 1u);

    // removeModel matches the model object, not its id, so passing the refused model leaves the
    // registered one in place.
    controller()->removeModel(impostor);
    EXPECT_EQ(controller()->modelById(40), first)
        << "removing a model that merely shares the id does nothing";
    EXPECT_EQ(controller()->indexWithinClass(first), 0);
    // The refused model never entered the registry, so the test still owns its reference and
    // releases it here.
    impostor->release();

    // Re-keying follows the model; a taken id is refused and the old one kept.
    first->setId(41);
    EXPECT_EQ(controller()->modelById(40), nullptr);
    EXPECT_EQ(controller()->modelById(41), first);
    EXPECT_TRUE(controller()->isModified());
    QNModel* other = plainModel("QNModelFont", 50);
    // The index argument places the model within its class list, so it goes ahead of the first
    // font and becomes firstModelOfClass.
    controller()->addModel(other, 0);
    EXPECT_EQ(controller()->indexWithinClass(other), 0) << "inserted at the index";
    EXPECT_EQ(controller()->firstModelOfClass("QNModelFont"), other);
    // Id 50 already belongs to the other font, so this setId is refused, logged, and the model
    // keeps 41.
    first->setId(50);
    EXPECT_EQ(first->id(), 41u);
    EXPECT_EQ(controller()->modelById(50), other);
    EXPECT_TRUE(logHas("id 50 is already in use"));

    // remove() unregisters the model by its current id, and its class index becomes -1.
    first->remove();
    EXPECT_EQ(controller()->modelById(41), nullptr);
    EXPECT_EQ(controller()->indexWithinClass(first), -1);
    // Null arguments to removeModel and addModel must simply return; the test passes as long as
    // neither call crashes.
    controller()->removeModel(nullptr);
    controller()->addModel(nullptr);
}

TEST_F(ModelControllerTest, RunTimeModelsTakeAnIdAboveEveryRegisteredId) {
    // Two sounds with ids 1 and 5000 leave a large gap between the construction counter and the
    // highest registered id.
    writeData("QNModelSound.0.attributes.xml", model("QNModelSound", 1) + model("QNModelSound", 5000));
    loadAll();
    // The counter is low (two models constructed), yet the new id must not collide with 1 or 5000.
    QNModel* created = controller()->createModel("QNModelFont");
    ASSERT_NE(created, nullptr);
    EXPECT_GT(created->id(), 5000u);
    EXPECT_EQ(controller()->modelById(created->id()), created);
    // duplicate() registers its copy with an id above the model created just before, and the copy
    // keeps the sound class.
    QNModel* copy = controller()->modelById(1)->duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_GT(copy->id(), created->id());
    EXPECT_EQ(controller()->modelById(copy->id()), copy);
    EXPECT_EQ(copy->className(), "QNModelSound");
    // An unregistered class name yields nullptr rather than a model.
    EXPECT_EQ(controller()->createModel("QNModelNoSuchClass"), nullptr);

    // At the very top of the id range a free id is still found.
    controller()->addModel(plainModel("QNModelFont", 0xFFFFFFFFu));
    QNModel* top = controller()->createModel("QNModelFont");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(controller()->modelById(top->id()), top);
}

// Duplicating a circle shape returns a copy of the same class, but neither the count nor the id
// lookup shows it registered.
TEST_F(ModelControllerTest, ShapesAreNeverRegisteredWhenDuplicated) {
    QNModel* circle = new QNModel("QNModelCircle");
    const std::size_t before = controller()->modelCount();
    QNModel* copy = circle->duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(controller()->modelCount(), before);
    EXPECT_EQ(controller()->modelById(copy->id()), nullptr);
    EXPECT_EQ(copy->className(), "QNModelCircle");
    // The circle was built with new and never registered, so the test releases its own reference.
    circle->release();
}

TEST_F(ModelControllerTest, ComponentsMoveBetweenOwners) {
    auto* a = static_cast<QNModelCompound*>(controller()->createModel("QNModelObject"));
    auto* b = static_cast<QNModelCompound*>(controller()->createModel("QNModelObject"));
    auto* health = static_cast<QNModelComponent*>(controller()->createModel("QNModelComponentHealth"));
    auto* damage = static_cast<QNModelComponent*>(controller()->createModel("QNModelComponentDamage"));
    auto* motor = static_cast<QNModelComponent*>(controller()->createModel("QNModelComponentMotor"));

    // Adding the same component twice keeps a single entry.
    a->addComponent(health);
    a->addComponent(health);
    // Index 0 inserts at the front, and -1 inserts before the last entry. From damage, health, the
    // motor lands at index 1, giving damage, motor, health.
    a->insertComponent(damage, 0);
    a->insertComponent(motor, -1);
    ASSERT_EQ(a->components().size(), 3u);
    EXPECT_EQ(a->components()[0], damage);
    EXPECT_EQ(a->components()[1], motor) << "-1 inserts before the last";
    EXPECT_EQ(a->components()[2], health);
    EXPECT_EQ(a->componentOfClass("QNModelComponentMotor"), motor);
    EXPECT_EQ(health->componentOwner(), a);

    // Adding health to b moves it off a, which drops to damage and motor.
    b->addComponent(health);
    EXPECT_EQ(health->componentOwner(), b);
    EXPECT_EQ(a->components().size(), 2u);
    // setComponentOwner moves a component the same way from the component's side: damage leaves a
    // for b, so a keeps only the motor and b holds health and damage.
    damage->setComponentOwner(b);
    EXPECT_EQ(b->components().size(), 2u);
    // removeComponent clears the owner. A font is not a component and is refused, so a still holds
    // just the motor.
    b->removeComponent(health);
    EXPECT_EQ(health->componentOwner(), nullptr);
    a->addComponent(controller()->createModel("QNModelFont")); // not a component
    EXPECT_EQ(a->components().size(), 1u);

    // Written as ids; copies take duplicates of their own.
    auto* ids = dynamic_cast<CCArray*>(b->connectionsDictionary()->objectForKey("components"));
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(static_cast<CCString*>(ids->objectAtIndex(0))->uintValue(), damage->id());
    // copyComponentsFrom appends a duplicate of b's damage, owned by a, rather than moving the
    // original. a then holds the motor and the new copy.
    a->copyComponentsFrom(b);
    ASSERT_EQ(a->components().size(), 2u);
    EXPECT_NE(a->components()[1], damage);
    EXPECT_EQ(a->components()[1]->className(), "QNModelComponentDamage");
    EXPECT_EQ(a->components()[1]->componentOwner(), a);
}

TEST_F(ModelControllerTest, ParticleEffectsRegisterAndRemoveTheirEmitters) {
    // The factory makes loading build a ParticlesModel, whose typed emitters pointer the rest of
    // the test reads.
    controller()->registerClass("QNModelObjectAssetParticles",
                                []() -> QNModel* { return new ParticlesModel(); });
    writeData("QNModelObjectAssetParticles.0.attributes.xml", model("QNModelObjectAssetParticles", 10));
    writeData("QNModelObjectAssetParticlesEmitter.0.attributes.xml",
              model("QNModelObjectAssetParticlesEmitter", 11) +
                  model("QNModelObjectAssetParticlesEmitter", 12) + model("QNModelFont", 13));
    // The emitter list names 11, the font 13, 12 and an empty dictionary. Only the two real
    // emitters are kept, in order 11 then 12.
    writeData("QNModelObjectAssetParticles.0.connections.xml",
              links(10, attr("Emitters", "<key>emitters</key><array><string>11</string><string>13</string>"
                                         "<string>12</string><dict/></array>")));
    loadAll();
    auto* effect = static_cast<ParticlesModel*>(controller()->modelById(10));
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->emitters->emitters().size(), 2u) << "the font is not an emitter";
    QNModel* emitter = effect->emitters->emitters()[0];

    // Unregistering the effect unregisters its emitters; registering it again brings them back.
    controller()->removeModel(effect);
    EXPECT_EQ(controller()->modelById(11), nullptr);
    controller()->addModel(effect);
    EXPECT_EQ(controller()->modelById(11), emitter);

    // The copy gets new emitter models of its own, each registered under its own id.
    auto* copy = static_cast<ParticlesModel*>(effect->duplicate());
    ASSERT_EQ(copy->emitters->emitters().size(), 2u);
    EXPECT_NE(copy->emitters->emitters()[0], emitter);
    EXPECT_EQ(controller()->modelById(copy->emitters->emitters()[0]->id()), copy->emitters->emitters()[0]);

    // remove() unregisters both emitters and empties the effect's list, while the copy keeps its
    // two.
    effect->remove();
    EXPECT_EQ(controller()->modelById(11), nullptr);
    EXPECT_EQ(controller()->modelById(12), nullptr);
    EXPECT_TRUE(effect->emitters->emitters().empty());
    EXPECT_EQ(copy->emitters->emitters().size(), 2u);
    // Puts back a factory that builds a plain QNModelCompound for this class, so later code does
    // not build the test's ParticlesModel.
    controller()->registerClass("QNModelObjectAssetParticles", []() -> QNModel* {
        return new QNModelCompound("QNModelObjectAssetParticles");
    });
}

TEST_F(ModelControllerTest, CopiedAnimationIsOwnedByTheCopyAndRemovedWithItOnly) {
    auto* original = new AnimatedModel();
    // addRuntimeModel registers a model that was built with new rather than through createModel.
    controller()->addRuntimeModel(original);
    QNModel* animation = controller()->createModel("QNModelAnimation");
    original->animation->setTarget(animation);

    // Duplicating gives the copy a new registered animation model rather than a pointer to the
    // original's.
    auto* copy = static_cast<AnimatedModel*>(original->duplicate());
    QNModel* copiedAnimation = copy->animation->target();
    ASSERT_NE(copiedAnimation, nullptr);
    EXPECT_NE(copiedAnimation, animation);
    EXPECT_EQ(controller()->modelById(copiedAnimation->id()), copiedAnimation);

    // Removing the copy removes and unregisters its own animation, while the original's animation
    // stays registered.
    copy->remove();
    EXPECT_EQ(controller()->modelById(copiedAnimation->id()), nullptr);
    EXPECT_EQ(controller()->modelById(animation->id()), animation);
}

TEST_F(ModelControllerTest, RemoveAndDuplicateEndForAnimationsThatOwnEachOther) {
    // Two animation models whose own animation attributes point at each other (a damaged project).
    auto* x = new AnimatedModel("QNModelAnimation");
    auto* y = new AnimatedModel("QNModelAnimation");
    controller()->addRuntimeModel(x);
    controller()->addRuntimeModel(y);
    // Each model's animation attribute now targets the other, forming an ownership cycle.
    x->animation->setTarget(y);
    y->animation->setTarget(x);

    // duplicate() must terminate despite the cycle: it logs "refers to itself" and still gives the
    // copy an animation target.
    QNModel* copy = x->duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(static_cast<AnimatedModel*>(copy)->animation->target(), nullptr);
    EXPECT_TRUE(logHas("refers to itself"));

    // remove() also terminates, and removing x takes y with it, since x owns y through its
    // animation.
    x->remove();
    EXPECT_EQ(controller()->modelById(x->id()), nullptr);
    EXPECT_EQ(controller()->modelById(y->id()), nullptr);
}

TEST_F(ModelControllerTest, RefreshesRunForTheirClassesOnlyWhileEnabled) {
    // A menu node linked before its play button existed, as while loading: the program's start-link
    // refresh gives it the button's output whenever it runs.
    auto* menu = static_cast<QNModelScreen*>(controller()->createModel("QNModelScreen"));
    auto* node = static_cast<QNNode*>(controller()->createModel("QNNodeUI"));
    // The node is linked before the menu has its Play button, so the node has no Play output yet.
    node->setLinkedModel(menu);
    QNModel* play = controller()->createModel("QNModelObjectButton");
    play->setDisplayName("Play");
    menu->addChild(play);
    ASSERT_EQ(node->outputNamed("Play"), nullptr);

    // While refresh is off, creating a scene and a character, classes that normally trigger
    // refreshes, changes nothing.
    controller()->setRefreshEnabled(false, true);
    controller()->createModel("QNNodeScene");
    controller()->createModel("QNModelAssetCharacter");
    EXPECT_EQ(node->outputNamed("Play"), nullptr) << "nothing is refreshed while refresh is off";
    // Enabling with false as the second argument switches refresh back on without running it, so
    // the output is still missing.
    controller()->setRefreshEnabled(true, false);
    EXPECT_EQ(node->outputNamed("Play"), nullptr) << "turned on without running";

    // Turning refresh off and then on with true runs the full refresh. Its start-node relink gives
    // the node the Play output.
    controller()->setRefreshEnabled(false, true);
    controller()->setRefreshEnabled(true, true);
    EXPECT_NE(node->outputNamed("Play"), nullptr) << "the full refresh re-links the nodes";
}

TEST_F(ModelControllerTest, RefreshDispatchFollowsTheChangedClassAndTheFullRefreshOrder) {
    // The controller's own table of which routines a class change runs, seen through recording
    // routines; the program's routines are put back at the end.
    std::string calls;
    // Each refresh routine is swapped for a lambda that appends one letter, so the call order can
    // be read from calls.
    QNModelRefreshHooks& hooks = controller()->refreshHooks();
    hooks.relinkStartNodes = [&calls]() { calls += "N"; };
    hooks.labels = [&calls]() { calls += "L"; };
    hooks.unlockerLocks = [&calls]() { calls += "U"; };
    hooks.unlockerCharacters = [&calls]() { calls += "C"; };
    hooks.characterUnlockButtons = [&calls]() { calls += "B"; };
    hooks.powerupButtons = [&calls]() { calls += "P"; };
    hooks.purchaseButtons = [&calls]() { calls += "S"; };

    // The five creations record LUCBPS between them, and the font records nothing. Removing the
    // scene records L again, so removals dispatch by class just as creations do.
    QNModel* scene = controller()->createModel("QNNodeScene");
    controller()->createModel("QNModelObjectLockButton");
    controller()->createModel("QNModelAssetCharacter");
    controller()->createModel("QNModelAssetPowerup");
    controller()->createModel("QNModelFont");
    EXPECT_EQ(calls, "LUCBPS");
    controller()->removeModel(scene);
    EXPECT_EQ(calls, "LUCBPSL");

    calls.clear();
    // While disabled, a scene creation records nothing, and disabling a second time changes
    // nothing either.
    controller()->setRefreshEnabled(false, true);
    controller()->createModel("QNNodeScene");
    controller()->setRefreshEnabled(false, true);
    EXPECT_EQ(calls, "");
    EXPECT_FALSE(QNModelController::isRefreshEnabledGlobally());
    // Re-enabling with true runs every routine in the full order N L U C P S B. This happens even
    // though only a scene changed, and B comes last here, unlike the per-class order.
    controller()->setRefreshEnabled(true, true);
    EXPECT_EQ(calls, "NLUCPSB");
    EXPECT_TRUE(QNModelController::isRefreshEnabledGlobally());

    calls.clear();
    controller()->setRefreshEnabled(false, true);
    controller()->clean(); // turns refresh back on without running it
    EXPECT_TRUE(controller()->isRefreshEnabled());
    EXPECT_EQ(calls, "");
    // assembleProgram puts the program's own routines back. The recording lambdas capture the
    // local calls string, which ends with this test.
    qn::assembleProgram();
}

TEST_F(ModelControllerTest, CleanReleasesRegisteredAndRemovedModelsAndResetsTheCounter) {
    QNModel* kept = controller()->createModel("QNModelFont");
    QNModel* removed = controller()->createModel("QNModelSound");
    // The extra retains keep both models alive through clean(), so their counts can be read
    // afterwards.
    kept->retain();
    removed->retain();
    removed->remove();
    controller()->clean();
    // A count of 1 each shows clean() released the controller's reference on the registered model
    // and also on the one already removed.
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_EQ(removed->retainCount(), 1u);
    kept->release();
    removed->release();
    // After clean() nothing is registered, the modified flag is clear, and the id counter
    // restarts, so the next model gets id 1.
    EXPECT_EQ(controller()->modelCount(), 0u);
    EXPECT_FALSE(controller()->isModified());
    QNModel* fresh = controller()->createModel("QNModelFont");
    EXPECT_EQ(fresh->id(), 1u) << "the model counter starts again";
}
