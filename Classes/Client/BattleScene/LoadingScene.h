#pragma once

#include "platform/base/RefPtr.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelTTF.h"

// The screen shown while a battle's pictures load: the title picture, a bar
// that fills as each picture reports, and a random tip from the loading
// tips. Each report is passed on to the client logic, which opens the
// battle screen once the last picture of its preload has arrived.
class LoadingScene : public engine::Layer {
public:
    static constexpr float kBarY = 50;
    static constexpr float kTipHeightShare = 0.15f;
    static constexpr float kTipFrameScaleX = 2.2f;
    static constexpr float kTipFrameScaleY = 0.6f;
    static constexpr int kTipFrameOpacity = 175;
    static constexpr const char* kTipFont = "SimHei";
    static constexpr float kTipFontSize = 18;
    static constexpr float kTipWidth = 700;
    static constexpr float kTipHeight = 50;
    static constexpr const char* kBarPicture = "jm_dutiaotiao.png";
    static constexpr const char* kBarBackPicture = "jm_dutiaodi.png";
    static constexpr const char* kBarBorderPicture = "jm_dutiaobian.png";
    static constexpr const char* kTipFramePicture = "duihuakuang.png";
    static constexpr const char* kTitlePicture = "title/zhujieguang.jpg";
    // Servers with a content rating above 0 show this one.
    static constexpr const char* kRatedTitlePicture = "title/zhujieguang2.jpg";

    // A new loading layer with its bar and tip built.
    static LoadingScene* layer();
    // A new loading layer, autoreleased; null when it cannot be made.
    static LoadingScene* node();
    // A new scene holding node().
    static engine::Scene* scene();

    void setTotalNumber(int total) { m_total = total; }
    // One picture has finished loading, or failed to: the texture cache's
    // call-back.
    void preLoadEnd(engine::Ref* texture);
    void initProgressBar();
    void initTips();

    void onEnter() override;
    void onExit() override;

    int getTotal() const { return m_total; }
    int getLoaded() const { return m_loaded; }
    engine::ProgressTimer* getProgressBar() const { return m_progressBar.get(); }
    engine::Sprite* getTipFrame() const { return m_tipFrame.get(); }
    engine::LabelTTF* getTipText() const { return m_tipText.get(); }

protected:
    LoadingScene() = default;

private:
    // Sprites of a frame name or picture file at (x, y); null when neither
    // loads.
    engine::Sprite* addPicture(const char* picture, float x, float y);

    // 1 until set, so a screen told nothing fills at the first report.
    int m_total = 1;
    int m_loaded = 0;
    engine::RefPtr<engine::ProgressTimer> m_progressBar;
    engine::RefPtr<engine::Sprite> m_tipFrame;
    engine::RefPtr<engine::LabelTTF> m_tipText;
};
