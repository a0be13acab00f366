#pragma once
// A sound of the project: one audio file, "data/sounds/QNModelSound_ID<id>.<file format>", played
// either as a short effect (any number at once, through the audio engine) or as the single
// background track (through the simple audio facade). The model remembers the effect instance it
// started last, whether it is the background track, whether it plays, and the loop flag of its
// last background start. Two flags of the settings store silence effects and music.

#include <string>
#include <vector>

#include "model/QNModel.h"

class QNModelSound : public QNModel {
public:
    QNModelSound();
    /// Stops the background music when this is the background track, else drops the file from the
    /// audio engine's cache.
    ~QNModelSound() override;

    /// Also reads "fileFormat" (a present, non-empty extension of letters and digits).
    bool initWithDictionary(const cocos2d::CCPlistView& dict) override;
    /// Also writes "fileFormat".
    cocos2d::CCDictionary* attributesDictionary() override;
    void copyFrom(QNModel* other) override;

    /// The model as a sound, or nullptr for anything else.
    static QNModelSound* asSound(QNModel* model);
    /// Every live sound model, in creation order.
    static const std::vector<QNModelSound*>& allSounds();

    // ----- Operations -----
    /// Starts the file as an effect at full volume and returns the instance id; -1 (nothing
    /// plays) while effects are muted. A background track stops being one first. A sound played
    /// once forgets its id when it ends.
    virtual int playEffect(bool loop);
    /// Makes this the one background track, once or looping. Nothing happens while it already
    /// plays as the background track; while music is muted it only becomes the track to resume.
    virtual void playBackgroundMusic(bool loop);
    /// Stops the instance `id` (this model's own instance when negative). Stopping the model's own
    /// instance forgets its id and ends its playing; the background track also stops the music.
    virtual void stop(int id);
    /// Lets the model's looping instance finish its current pass and end.
    virtual void stopLooping();
    /// The volume of instance `id` (this model's own when negative).
    virtual void setVolume(int id, float volume);
    virtual float volume(int id);
    /// Stops every background track (their effect instances too) and the music; none stays
    /// flagged as the background track.
    static void stopAllBackgroundTracks();

    /// Stops an instance started by any sound model, through the model that started it.
    static void stopInstance(int id);

    std::string filePath() const;
    const std::string& fileFormat() const { return m_fileFormat; }
    int audioId() const { return m_audioId; }
    bool isBackgroundTrack() const { return m_backgroundTrack; }
    bool isPlaying() const { return m_playing; }
    bool loops() const { return m_loop; }

protected:
    QNModel* createEmptyCopy() const override;

private:
    /// Remembers `id` as the model's newest instance; a once-played one forgets itself at its end.
    void adoptInstance(int id, bool loop);

    std::string m_fileFormat = "mp3";
    int m_audioId = -1;
    bool m_backgroundTrack = false;
    bool m_playing = false;
    bool m_loop = false;
};
