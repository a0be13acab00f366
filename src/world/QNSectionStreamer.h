#pragma once
// Level-section streaming: a world's track is laid at run time from its level sections, one after
// another along the direction of travel. The streamer keeps the section cursor (where the next
// section starts) and the look-ahead (how far ahead sections must already be placed), chooses the
// next section at random among those allowed at the cursor, and builds placed sections through
// the creation queue, at most 20 children a step so a large section never stalls a frame. When a
// section's last child exists its linkers become motors or attachments (QNSectionLinkers.h). It
// also creates single objects in the game layer (placed, teleported, or spawned by units), and
// decides which objects fell far enough behind or beside the view to be deleted.
//
// Ownership: the world screen owns its streamer; the streamer retains the world's sections and,
// while a section is being built, the section and the nodes made for it so far.

#include <cstddef>
#include <set>
#include <vector>

#include "framework/CCGeometry.h"

namespace cocos2d {
class CCNode;
} // namespace cocos2d

class QNModel;
class QNModelLevelSection;
class QNPObject;
class QNPScreenScene;

class QNSectionStreamer {
public:
    /// Look-ahead at every reset: sections are placed while the cursor is behind it.
    static constexpr float kInitialLookAhead = 1400.0f;
    /// Children of one section created per queue step.
    static constexpr int kCreationBatch = 20;

    /// A streamer for `world`, which owns it and outlives it. The world's game layer, physics world
    /// and input controller are looked up when needed, so they may be made after the streamer.
    explicit QNSectionStreamer(QNPScreenScene& world);
    ~QNSectionStreamer();
    QNSectionStreamer(const QNSectionStreamer&) = delete;
    QNSectionStreamer& operator=(const QNSectionStreamer&) = delete;

    // ----- The world's sections -----
    /// Takes (and retains) the sections of the world model `worldId`, in their authored order.
    void loadSections(int worldId);
    const std::vector<QNModelLevelSection*>& sections() const { return m_sections; }
    /// The world's section with `id`, or nullptr.
    QNModelLevelSection* sectionWithId(int id) const;
    /// Every cooldown counter above 0 loses 1: cooldowns count world plays, not placements.
    void coolDownSections();

    // ----- Cursor and look-ahead -----
    float sectionCursor() const { return m_cursor; }
    void setSectionCursor(float cursor) { m_cursor = cursor; }
    float lookAhead() const { return m_lookAhead; }
    void extendLookAhead(float distance) { m_lookAhead += distance; }
    /// Cursor 0, look-ahead 1400: the track starts again from the beginning.
    void resetCursor();
    /// The view moved `distance` along the direction of travel: the look-ahead follows, and while
    /// the cursor is behind it one section is chosen for the cursor and placed there (at most one a
    /// call).
    void streamAhead(float distance);

    // ----- Placing and building sections -----
    /// Queues `section` at `distance` (logged); returns its width. The cursor is the caller's.
    float placeSection(QNModelLevelSection* section, float distance);
    /// Queues `section` at the cursor and moves the cursor past it.
    void placeAtCursor(QNModelLevelSection* section);
    /// A section for `distance`, drawn with rand() among the eligible ones (cooldown ignored when
    /// every eligible one is cooling down), with its cooldown started; nullptr when none fits.
    /// A section without a positive width is never eligible: the cursor could not pass it.
    QNModelLevelSection* chooseSection(float distance);
    /// Builds up to 20 children of the first queued section; true when the queue is empty or a
    /// section was finished (its linkers made) in this step.
    bool stepCreationQueue();
    /// Steps the queue until a step reports a finished section, logging `line` before each step.
    void buildQueued(const char* line);
    /// Drops every queued section; objects already created stay in the game layer.
    void clearQueue();
    std::size_t creationQueueLength() const { return m_queue.size(); }

    // ----- Objects -----
    /// The runtime object of `model` at its authored position + `offset` in the game layer, with
    /// its body; nullptr when the factory makes none or, with `startFilter`, for a character
    /// outside the start section. The game layer owns the result.
    QNPObject* createObject(QNModel* model, int sectionId, const cocos2d::CCPoint& offset, bool startFilter);
    /// A copy of `model`'s runtime object where `teleport` sends it: the object's own transform
    /// taken on top of the teleport's (in game-layer space), in the game layer, with its body.
    /// Without a teleport the object stays at (0, 0). nullptr when the factory makes none.
    QNPObject* createTeleportedObject(QNModel* model, QNPObject* teleport);
    /// Places a unit spawner's copy at the spawner's transform in game-layer space (z-order 1000
    /// without a spawner), in the game layer, with its body; false when it could not be placed.
    bool addSpawned(QNPObject* object, QNPObject* spawner);
    /// State 5 for an object wholly outside the back or a side of the deletion box around the view.
    /// Groups are measured by their members, labels like any object.
    void checkDeletion(QNPObject* object);
    /// Whether a world button's menu (a direct child of the game layer) lies wholly outside the
    /// back or a side of the deletion box, and so is to be removed.
    bool isMenuOutOfView(cocos2d::CCNode* menu) const;

    /// Whether a placed model is marked "Hidden" (hidden children are never built).
    static bool isHidden(QNModel* model);

private:
    /// A section being built: where it goes, how far it got, and what it made so far.
    struct Placement {
        cocos2d::CCPoint offset;
        int nextChild = 0;
        QNModelLevelSection* section = nullptr; // retained
        std::vector<cocos2d::CCNode*> created;  // retained: objects, groups and button menus
    };

    /// Builds one child of `placement`'s section.
    void buildChild(Placement& placement, QNModel* child);
    /// Links the finished section's objects and releases what the placement held.
    void finishPlacement(Placement& placement);
    /// Whether `box` (game-layer space) lies wholly beyond the back or a side of the deletion box
    /// whose check is on.
    bool isOutOfView(const cocos2d::CCRect& box) const;
    /// Whether `section` can be placed by streaming: a positive width (logged once when not).
    bool hasUsableWidth(QNModelLevelSection* section);

    QNPScreenScene& m_world;
    std::vector<QNModelLevelSection*> m_sections; // retained
    float m_cursor = 0.0f;
    float m_lookAhead = kInitialLookAhead;
    std::vector<Placement> m_queue;
    std::set<unsigned int> m_widthlessReported; // ids of sections logged as having no width
};
