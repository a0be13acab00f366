#pragma once
// The application object: prepares the view and the design resolution at launch, shows the first
// scene (the start screen with its loading splash), reads the project a budget of work per drawn
// frame of that screen, then shows the start content; pauses and resumes the game when the window goes to
// the background and comes back. One static instance exists for the whole process.

#include <cstdint>

#include "framework/CCApplication.h"

class QNPAppDelegate : public cocos2d::CCApplication {
public:
    QNPAppDelegate();
    ~QNPAppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// One frame's share of loading (called by the loading screen once per drawn frame from its
    /// 10th): runs the loader's steps until this frame's budget is spent; when the project is
    /// complete, finishes loading and shows the start content. Returns true once loading has
    /// completed.
    bool loadStep();

    /// The seconds above which building the first scene marks the device slow.
    static constexpr double kSlowDeviceSeconds = 0.4;
    /// A frame's budget of loading work, in bytes of data files read. Counting bytes instead of
    /// time makes a run with the same data, seed and input load on the same frames every time.
    /// Sized so that a frame's share takes about 8 ms: the bundled sample's data, whose models are
    /// as rich as exported ones, loads at some 120 KiB per millisecond of processor time here
    /// (BM_LoadSampleData); a generated project of small models loads twice as fast.
    static constexpr std::uint64_t kLoadBudgetBytes = 960 * 1024;
    /// What a loader step is charged on top of the bytes it reads: looking up to two file names up
    /// in the folder's listing and moving to the next class costs well under the 2 microseconds
    /// these bytes stand for. Keeps a frame of a project with many classes and few files bounded
    /// too.
    static constexpr std::uint64_t kLoadStepCostBytes = 256;

private:
    /// Everything that happens once every data file has been read.
    void finishLoading();
    /// Replaces the start screen by the start section's world, the start node's world or screen.
    void showStartContent();
};
