#pragma once
// A one-world project for the runs of the player binary: the start screen's "Load" leads to the
// world "QNPWorldOne" (under a HUD unless asked otherwise), whose start section holds what the
// test places in it. Each run test adds only the models that make its case.

#include <string>
#include <vector>

#include "NavProject.h"
#include "TestSupport.h"

namespace navtest {

/// The attribute `name` holding the plain value `v`.
inline std::string value(const std::string& name, const std::string& v) {
    return attr(name, kv("value", v));
}
/// The enumerated attribute `name` set to the key `choice`.
inline std::string choice(const std::string& name, const std::string& choice) {
    return attr(name, kv("selectedStringValue", choice));
}
/// An attribute file holding one model of class `cls` numbered `id`, with `body` after its id.
inline std::string model(const std::string& cls, const std::string& id, const std::string& body) {
    return dataFile("<dict>" + kv("className", cls) + kv("id", id) + body + "</dict>");
}
/// A connection file holding the links `body` of the model numbered `id`.
inline std::string links(const std::string& id, const std::string& body) {
    return dataFile("<dict>" + kv("id", id) + body + "</dict>");
}
/// The connection listing `ids` under `name` ("children", "components", "objects").
inline std::string idList(const std::string& name, const std::vector<unsigned>& ids) {
    std::string list;
    for (unsigned id : ids) list += "<string>" + std::to_string(id) + "</string>";
    return "<key>" + name + "</key><array>" + list + "</array>";
}
/// A 40-point square collision shape centred on its object.
inline std::string squareShape() {
    return attr("Collision Shape", kv("shapeType", "1") +
                                       "<key>points</key><array><string>{-20,-20}</string>"
                                       "<string>{20,-20}</string><string>{20,20}</string>"
                                       "<string>{-20,20}</string></array>");
}

class SmallWorld {
public:
    /// Model ids this project uses (the character's only when it has one); the test's own models
    /// take other numbers.
    static constexpr unsigned kForcedMovementId = 900;
    static constexpr unsigned kSectionId = 901;
    static constexpr unsigned kCharacterAssetId = 902;
    static constexpr unsigned kCharacterId = 903;

    struct Options {
        WorldKeys world;
        /// The view's constant game speed (a forced movement whose minimum and maximum are this,
        /// with no increase); negative leaves the world without one.
        int speed = -1;
        bool hud = true;
    };

    SmallWorld() : SmallWorld(Options()) {}
    explicit SmallWorld(const Options& options) : m_speed(options.speed) {
        const unsigned start = m_project.node("QNNodeUIStart", m_project.screen("QNPScreenLoading"));
        std::vector<unsigned> children;
        if (m_speed >= 0) children.push_back(kForcedMovementId);
        m_worldId = m_project.world("QNPWorldOne", children, options.world);
        const unsigned world = m_project.node("QNNodeScene", m_worldId);
        m_project.link(start, "Load", world);
        if (options.hud) {
            m_hudNode = m_project.node("QNNodeUI", m_project.screen("QNPScreenHud"));
            m_project.link(world, "UI", m_hudNode);
        }
    }

    /// The project, for nodes and links of the test's own.
    NavProject& project() { return m_project; }
    unsigned hudNode() const { return m_hudNode; }
    unsigned worldId() const { return m_worldId; }

    /// The start section: `width` points wide, ending there too unless `endsAtWidth` is false,
    /// holding the placed objects `children` (after the character, if there is one).
    void section(int width, const std::vector<unsigned>& children, bool endsAtWidth = true) {
        m_sectionWidth = width;
        m_sectionChildren = children;
        m_sectionEndsAtWidth = endsAtWidth;
    }
    /// A character placed at (300, 320) in the start section (800 points wide unless section()
    /// says otherwise), on a square character asset with `assetBody` among its attributes and
    /// `assetLinks` among its connections.
    void character(const std::string& assetBody = "", const std::string& assetLinks = "") {
        m_character = true;
        m_characterAssetBody = assetBody;
        m_characterAssetLinks = assetLinks;
    }

    /// Writes the project's data/ into `game`.
    void write(const qntest::TempDir& game) const {
        m_project.write(game);
        const std::string speed = std::to_string(m_speed);
        if (m_speed >= 0)
            game.write("data/QNModelComponentForcedMovement.0.attributes.xml",
                       model("QNModelComponentForcedMovement", std::to_string(kForcedMovementId),
                             value("Froce Min", speed) + value("Force Max", speed) + value("Force Increase", "0")));
        std::vector<unsigned> placed = m_sectionChildren;
        if (m_character) placed.insert(placed.begin(), kCharacterId);
        if (placed.empty()) return;
        const std::string width = std::to_string(m_sectionWidth);
        game.write("data/QNModelLevelSection.0.attributes.xml",
                   model("QNModelLevelSection", std::to_string(kSectionId),
                         kv("parentScreenId", std::to_string(m_worldId)) + value("Width", width) +
                             (m_sectionEndsAtWidth ? value("End Distance", width) : "")));
        game.write("data/QNModelLevelSection.0.connections.xml",
                   links(std::to_string(kSectionId), idList("children", placed)));
        if (!m_character) return;
        const std::string asset = std::to_string(kCharacterAssetId), placedId = std::to_string(kCharacterId);
        game.write("data/QNModelAssetCharacter.0.attributes.xml",
                   model("QNModelAssetCharacter", asset, squareShape() + m_characterAssetBody));
        if (!m_characterAssetLinks.empty())
            game.write("data/QNModelAssetCharacter.0.connections.xml", links(asset, m_characterAssetLinks));
        game.write("data/QNModelObjectAssetCharacter.0.attributes.xml",
                   model("QNModelObjectAssetCharacter", placedId, value("Position", "{300,320}")));
        game.write("data/QNModelObjectAssetCharacter.0.connections.xml", links(placedId, value("Asset", asset)));
    }

private:
    NavProject m_project;
    int m_speed;
    unsigned m_worldId = 0;
    unsigned m_hudNode = 0;
    int m_sectionWidth = 800;
    std::vector<unsigned> m_sectionChildren;
    bool m_sectionEndsAtWidth = true;
    bool m_character = false;
    std::string m_characterAssetBody;
    std::string m_characterAssetLinks;
};

} // namespace navtest
