#pragma once
// A small project for the navigation tests, written as the editor writes it: screens with their
// widgets, navigation nodes and the links between their outputs and inputs.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace navtest {

inline std::string kv(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>";
}
inline std::string attr(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}
inline std::string dataFile(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>ROOT</key><array>" +
           elements + "</array></dict></plist>\n";
}

/// The keys a world adds to a screen's.
struct WorldKeys {
    /// The camera's frame, as a fraction of the view; the default is the whole view.
    std::string frameRect = "{{0.0000,0.0000},{1.0000,1.0000}}";
    std::string gravity = "{0,-50}";
    /// What each frame edge does, by the camera's edge and edge-state numbers.
    std::array<int, 4> edgeStates{};
};

/// Stage lengths of a screen, in frames of 1/30 s.
struct Stages {
    int openFrames = 0, idleFrames = 40, closeFrames = 0;
};

class NavProject {
public:
    /// A screen model keyed `key` listing the widget ids; returns its id. The class
    /// "QNModelScreenScene" writes a world, as world() does.
    unsigned screen(const std::string& key, const std::vector<unsigned>& children = {},
                    Stages stages = Stages(), const char* cls = "QNModelScreen") {
        const bool isWorld = std::string(cls) == "QNModelScreenScene";
        return screenModel(key, children, stages, cls, isWorld ? worldKeys(WorldKeys()) : "");
    }
    /// A sound model whose file is "data/sounds/QNModelSound_ID<id>.<format>"; returns its id.
    unsigned sound(const std::string& format = "wav") {
        const unsigned id = m_nextId++;
        m_attributes["QNModelSound"] += "<dict>" + kv("className", "QNModelSound") +
                                        kv("id", std::to_string(id)) + attr("Name", kv("value", "Sound")) +
                                        kv("fileFormat", format) + "</dict>";
        return id;
    }
    /// Gives the screen `screenId` the "Music" `soundId` (looping, the default).
    void music(unsigned screenId, unsigned soundId) {
        m_screenLinks.at(screenId).second += attr("Music", kv("value", std::to_string(soundId)));
    }
    /// A world model keyed `key` listing the widget ids, with the keys a world adds to a screen's:
    /// its gravity, the camera's frame and the four frame-edge states; returns its id.
    unsigned world(const std::string& key, const std::vector<unsigned>& children = {},
                   const WorldKeys& keys = WorldKeys()) {
        return screenModel(key, children, Stages(), "QNModelScreenScene", worldKeys(keys));
    }
    /// A world whose camera frame is `frameRect`, with the other world keys as a new world has them.
    unsigned world(const std::string& key, const std::vector<unsigned>& children, const std::string& frameRect) {
        WorldKeys keys;
        keys.frameRect = frameRect;
        return world(key, children, keys);
    }
    /// A button model named `name` with the "Action" `action` at (x, y).
    unsigned button(const std::string& name, const std::string& action, float x = 0, float y = 0,
                    const char* cls = "QNModelObjectButton") {
        const unsigned id = m_nextId++;
        m_attributes[cls] +=
            "<dict>" + kv("className", cls) + kv("id", std::to_string(id)) + attr("Name", kv("value", name)) +
            attr("Action", kv("selectedStringValue", action)) +
            attr("Position", kv("value", "{" + std::to_string(x) + "," + std::to_string(y) + "}")) +
            "</dict>";
        return id;
    }
    /// A node of `cls` linked to the screen `screenId`.
    unsigned node(const std::string& cls, unsigned screenId, const std::string& name = "") {
        const unsigned id = m_nextId++;
        m_attributes[cls] += "<dict>" + kv("className", cls) + kv("id", std::to_string(id)) +
                             attr("Name", kv("value", name.empty() ? cls : name)) + "</dict>";
        m_nodeLinks[id] = kv("modelId", std::to_string(screenId));
        m_nodeClass[id] = cls;
        return id;
    }
    /// Links the output `output` of node `from` to the input of node `to`.
    void link(unsigned from, const std::string& output, unsigned to) {
        m_nodeLinks[from] += attr(output, kv("connectedModelId", std::to_string(to)) +
                                              kv("attributeName", "Load") + kv("isAction", "true"));
    }
    /// Writes data/ (with general settings) into `dir`.
    void write(const qntest::TempDir& dir, bool portrait = false) const {
        dir.write("data/QNModelGeneralSettings.0.attributes.xml",
                  dataFile("<dict>" + kv("className", "QNModelGeneralSettings") + kv("id", "1") +
                           attr("Name", kv("value", "Settings")) +
                           attr("Application Name", kv("value", "Nav Test")) +
                           kv("orientation",
                              portrait ? "QNPScreenOrientationPortrait" : "QNPScreenOrientationLandscape") +
                           "</dict>"));
        std::map<std::string, std::string> connections;
        for (auto& [id, link] : m_screenLinks)
            connections[link.first] += "<dict>" + kv("id", std::to_string(id)) + link.second + "</dict>";
        for (auto& [id, body] : m_nodeLinks)
            connections[m_nodeClass.at(id)] += "<dict>" + kv("id", std::to_string(id)) + body + "</dict>";
        for (auto& [cls, body] : m_attributes) dir.write("data/" + cls + ".0.attributes.xml", dataFile(body));
        for (auto& [cls, body] : connections) dir.write("data/" + cls + ".0.connections.xml", dataFile(body));
    }

private:
    static std::string worldKeys(const WorldKeys& world) {
        std::string keys = attr("Gravity", kv("value", world.gravity));
        for (std::size_t edge = 0; edge < world.edgeStates.size(); ++edge)
            keys += kv("objectFrameEdgeState_" + std::to_string(edge), std::to_string(world.edgeStates[edge]));
        return keys + kv("objectFrameRect", world.frameRect);
    }

    unsigned screenModel(const std::string& key, const std::vector<unsigned>& children, Stages stages,
                         const char* cls, const std::string& ownKeys) {
        const unsigned id = m_nextId++;
        std::string& file = m_attributes[cls];
        file += "<dict>" + kv("className", cls) + kv("id", std::to_string(id)) +
                attr("Name", kv("value", key)) + kv("key", key) +
                kv("openFrames", std::to_string(stages.openFrames)) +
                kv("idleFrames", std::to_string(stages.idleFrames)) +
                kv("closeFrames", std::to_string(stages.closeFrames)) + ownKeys + "</dict>";
        std::string ids;
        for (unsigned child : children) ids += "<string>" + std::to_string(child) + "</string>";
        m_screenLinks[id] = {cls, "<key>children</key><array>" + ids + "</array>"};
        return id;
    }

    unsigned m_nextId = 10;
    std::map<std::string, std::string> m_attributes;
    // Each screen's class and connections (its children, its music).
    std::map<unsigned, std::pair<std::string, std::string>> m_screenLinks;
    std::map<unsigned, std::string> m_nodeLinks;
    std::map<unsigned, std::string> m_nodeClass;
};

/// A project whose start screen "QNPScreenLoading" shows loading bar `barId` and leads ("Load") to
/// the menu screen `menuKey`.
inline void writeLoadingBarProject(const qntest::TempDir& game, const std::string& menuKey, unsigned barId = 900) {
    NavProject project;
    const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading", {barId}));
    project.link(start, "Load", project.node("QNNodeUI", project.screen(menuKey)));
    project.write(game);
    game.write("data/QNModelObjectLoadingBar.0.attributes.xml",
               dataFile("<dict>" + kv("className", "QNModelObjectLoadingBar") + kv("id", std::to_string(barId)) +
                        attr("Position", kv("value", "{568,100}")) + "</dict>"));
}

} // namespace navtest
