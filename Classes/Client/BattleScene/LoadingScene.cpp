/*
 * Builds the loading screen and counts finished pictures for the client logic. layer() prepares
 * the bar and the tip before the screen is shown, and onEnter adds them between the other pictures
 * so that the drawing order comes out right. Each preLoadEnd then moves the bar and notifies the
 * logic. Missing pictures are skipped, so the count works without any artwork.
 */
#include "Client/BattleScene/LoadingScene.h"

#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/ScreenScene.h"
#include "Model/GameRes.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

namespace {

engine::Sprite* frameSprite(const char* picture) {
    engine::SpriteFrame* frame = findFrame(picture);
    return frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
}

}  // namespace

LoadingScene* LoadingScene::layer() {
    LoadingScene* loading = node();
    if (!loading) return nullptr;
    loading->initProgressBar();
    loading->initTips();
    return loading;
}

LoadingScene* LoadingScene::node() {
    return engine::create<LoadingScene>();
}

// Wraps a bare node(), so this screen has no bar or tip unless the init methods are called on it
// before it enters.
engine::Scene* LoadingScene::scene() {
    return screenScene(node());
}

// The timer is only held by the RefPtr here; onEnter makes it a child, after the bar's back and
// before its border.
void LoadingScene::initProgressBar() {
    m_progressBar = nullptr;
    engine::Sprite* bar = frameSprite(kBarPicture);
    if (!bar) return;
    engine::ProgressTimer* timer = engine::ProgressTimer::create(bar);
    timer->setType(engine::ProgressTimerType::Bar);
    timer->setBarChangeRate(engine::Point(1, 0));
    timer->setMidpoint(engine::Point(0, 0.5f));
    timer->setPosition(engine::Director::getInstance()->getWinSize().width / 2, kBarY);
    m_progressBar = timer;
}

void LoadingScene::initTips() {
    m_tipFrame = nullptr;
    m_tipText = nullptr;
    size_t entries = GameRes::s_loadingTipsRes.size();
    if (entries == 0) return;
    // Tip ids are taken to run from 1 without gaps: with 12 entries the remainder is 0 to 11 and
    // the id 1 to 12. An id that is not found leaves the screen without a tip.
    int id = static_cast<int>(engine::Random::next() % static_cast<long>(entries)) + 1;
    const TiXmlElement* tip = GameRes::resFindLoadingTips(id);
    if (!tip) return;
    const char* text = tip->Attribute("tips");
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Point at(win.width / 2, win.height * kTipHeightShare);
    if (engine::Sprite* frame = frameSprite(kTipFramePicture)) {
        frame->setPosition(at);
        frame->setScaleX(kTipFrameScaleX);
        frame->setScaleY(kTipFrameScaleY);
        frame->setOpacity(kTipFrameOpacity);
        m_tipFrame = frame;
    }
    // A tip without the attribute gives an empty label, as a null string must not reach the label.
    engine::LabelTTF* label = engine::LabelTTF::create(text ? text : "", kTipFont, kTipFontSize);
    label->setDimensions(engine::Size(kTipWidth, kTipHeight));
    label->setColor(engine::Color3B::white());
    label->setHorizontalAlignment(engine::TextAlignment::Center);
    label->setVerticalAlignment(engine::VerticalTextAlignment::Center);
    label->setPosition(at);
    m_tipText = label;
}

void LoadingScene::onEnter() {
    engine::Layer::onEnter();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    const char* title = ClientLogic::s_HeXieCode > 0 ? kRatedTitlePicture : kTitlePicture;
    if (engine::Texture2D* texture = findTexture2D(title)) {
        engine::Sprite* background = engine::Sprite::createWithTexture(texture);
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background);
    }
    addPicture(kBarBackPicture, win.width / 2, kBarY);
    // Order matters, since later children draw over earlier ones: the text goes above its frame.
    // The casts give three different pointer types one element type for the list.
    for (engine::Node* part :
         {static_cast<engine::Node*>(m_tipFrame.get()), static_cast<engine::Node*>(m_tipText.get()),
          static_cast<engine::Node*>(m_progressBar.get())}) {
        // The parent check avoids adding a part a second time, and null parts are those whose
        // picture or tip was not found.
        if (part && !part->getParent()) addChild(part);
    }
    addPicture(kBarBorderPicture, win.width / 2, kBarY);
}

void LoadingScene::onExit() {
    // Drops only this class's references; the children stay with the layer. Reports arriving after
    // this still count but no longer touch the bar.
    m_progressBar = nullptr;
    m_tipFrame = nullptr;
    m_tipText = nullptr;
    engine::Layer::onExit();
}

// The texture is ignored, so a failed picture counts like a loaded one and cannot hold up the
// total.
void LoadingScene::preLoadEnd(engine::Ref*) {
    ++m_loaded;
    // With 8 pictures expected, the second report shows 25 percent. A total of 0 shows a full bar
    // and avoids the division.
    if (m_progressBar)
        m_progressBar->setPercentage(m_total > 0 ? static_cast<float>(m_loaded) * 100.0f / m_total : 100.0f);
    std::shared_ptr<ClientLogic> logic = DC();
    // Reports for a loading screen that is no longer the current one are not passed on, so they
    // cannot advance another preload.
    if (logic && logic->isCurrentPreload(this)) logic->BattleFinishPreLoad();
}

engine::Sprite* LoadingScene::addPicture(const char* picture, float x, float y) {
    engine::Sprite* sprite = frameSprite(picture);
    if (!sprite) return nullptr;
    sprite->setPosition(x, y);
    addChild(sprite);
    return sprite;
}
