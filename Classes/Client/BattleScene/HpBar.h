#pragma once

#include <map>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Sprite.h"

// A hit-point bar. The main bar's picture follows the remaining share
// (colour thresholds); a loss bar under it keeps showing, for a while, the
// HP just lost, and a gain bar under it shows at once the HP just gained,
// the main bar growing into it. updateSubBar moves both by 40 points a
// second.
class HpBar : public engine::Sprite, public engine::NodeLoadedListener {
public:
    static constexpr float kPointsPerSecond = 40;

    static HpBar* create();

    // mirrored: grows from the right; flipped: the pictures are flipped
    // horizontally. An empty loss or gain picture leaves that bar out.
    void initHpBar(const std::string& mainPicture, bool mirrored, bool flipped,
                   const std::string& lossPicture, const std::string& gainPicture);
    // The main picture from the share `threshold` downwards, until a lower
    // threshold takes over.
    void addBarColor(int threshold, const std::string& picture);
    // The new HP share, 0-100.
    void setPercent(float percent);
    void updateSubBar(float dt);

    engine::ProgressTimer* getMainBar() const { return m_mainBar.get(); }
    engine::ProgressTimer* getLossBar() const { return m_lossBar.get(); }
    engine::ProgressTimer* getGainBar() const { return m_gainBar.get(); }
    int getCurrentThreshold() const { return m_currentThreshold; }

    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    HpBar() = default;

private:
    // Replaces the bar in `slot` with a new one of the picture.
    void buildBar(engine::RefPtr<engine::ProgressTimer>& slot, const std::string& picture, bool mirrored,
                  bool flipped);

    engine::RefPtr<engine::ProgressTimer> m_mainBar;
    engine::RefPtr<engine::ProgressTimer> m_lossBar;
    engine::RefPtr<engine::ProgressTimer> m_gainBar;
    std::map<int, std::string> m_barColors;
    int m_currentThreshold = 100;
};
