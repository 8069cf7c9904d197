#pragma once

#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/textures/SpriteFrame.h"

namespace engine {

// Frames to show one after another. Each frame lasts its delay units times
// the delay per unit; the whole runs `loops` times.
class Animation : public Ref {
public:
    struct Frame {
        RefPtr<SpriteFrame> spriteFrame;
        float delayUnits = 1;
    };

    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    bool init() { return true; }

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    // A frame covering the whole picture; nothing when it cannot be loaded.
    void addSpriteFrameWithFileName(const std::string& fileName);
    const std::vector<Frame>& getFrames() const { return m_frames; }
    float getTotalDelayUnits() const;
    void setDelayPerUnit(float delay) { m_delayPerUnit = delay; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setLoops(unsigned loops) { m_loops = loops; }
    unsigned getLoops() const { return m_loops; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    float getDuration() const { return getTotalDelayUnits() * m_delayPerUnit * m_loops; }

private:
    std::vector<Frame> m_frames;
    float m_delayPerUnit = 0;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

}  // namespace engine
