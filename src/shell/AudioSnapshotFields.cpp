/*
 * Adds an "audio" provider to the snapshot. It writes an object with the current background track
 * path (null when that path is empty), the count of music starts and the count of effect starts,
 * read from the two audio engines.
 */
#include "shell/AudioSnapshotFields.h"

#include "framework/AudioEngine.h"
#include "framework/SimpleAudioEngine.h"
#include "shell/Snapshot.h"

namespace qn {

void registerAudioSnapshotFields() {
    Snapshot::addProvider("audio", [](JsonWriter& json) {
        CocosDenshion::SimpleAudioEngine* music = CocosDenshion::SimpleAudioEngine::getInstance();
        const std::string track = music->backgroundMusicPath();
        json.beginObject();
        json.key("music");
        if (track.empty())
            json.null();
        else
            json.value(track);
        json.key("musicStarts").value(static_cast<std::int64_t>(music->musicStartCount()));
        json.key("effects").value(
            static_cast<std::int64_t>(cocos2d::experimental::AudioEngine::startedCount()));
        json.endObject();
    });
}

} // namespace qn
