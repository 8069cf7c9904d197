#pragma once

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

// One training place: the head of the card in training with the
// experience it has gained so far, or the lock of a place not bought yet;
// a tap on a locked place offers to buy it.
class CultivateItem : public engine::Touchable<engine::Sprite>,
                      public engine::SelectorResolver,
                      public engine::MemberAssigner,
                      public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 11;
    static constexpr const char* kRing = "ty_quanquan02.png";
    static constexpr const char* kTrainingRing = "ty_quanquana02.png";

    static CultivateItem* create();

    // cardSlot -1: an empty place. A total of 0 shows no gain.
    void setCultivateItem(int cardSlot, bool locked, int expNow, int expTotal);
    bool isLocked() const { return m_locked; }

    engine::Sprite* getHead() const { return m_sprPic.get(); }
    engine::Sprite* getRing() const { return m_sprPicFrame.get(); }
    engine::LabelBMFont* getExpLabel() const { return m_lbbmExp.get(); }
    engine::Sprite* getBarHolder() const { return m_sprExpBar.get(); }
    engine::Sprite* getLock() const { return m_sprLock.get(); }
    engine::ProgressTimer* getBar() const { return m_bar.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    CultivateItem() = default;

private:
    bool holds(engine::Touch* touch) const;

    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::Sprite> m_sprPicFrame;
    engine::RefPtr<engine::LabelBMFont> m_lbbmExp;
    engine::RefPtr<engine::Sprite> m_sprExpBar;
    engine::RefPtr<engine::Sprite> m_sprLock;
    engine::RefPtr<engine::ProgressTimer> m_bar;
    bool m_locked = false;
};

// Registered under "CultivateItem" by CultivateScene::load().
class CultivateItemLoader : public engine::NodeLoaderFor<CultivateItem, engine::SpriteLoader> {
public:
    static CultivateItemLoader* loader() { return engine::create<CultivateItemLoader>(); }
};
