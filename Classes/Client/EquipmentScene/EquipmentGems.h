#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/touch/Touchable.h"

// One of the six gem sockets of the shown piece: empty, holding a gem, or
// locked until the player's glory opens it. A tap on an open socket
// switches to the gem tab and shows the socketed gem's tips.
class EquipmentGems : public engine::Touchable<engine::Sprite>,
                      public engine::SelectorResolver,
                      public engine::MemberAssigner,
                      public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 11;
    static constexpr const char* kEmptySound = "soundeff/soundeff_0002.mp3";

    static EquipmentGems* create();

    void setEquipmentGems(int gemId, bool locked, int part, int slot, const std::string& gemGUID);
    // Sockets have no selected look.
    void setSelectedState(bool) {}
    void onEquipmentGemsSelected();

    int getGemId() const { return m_gemId; }
    const std::string& getGemGUID() const { return m_gemGUID; }
    bool isLocked() const { return m_locked; }
    int getPart() const { return m_part; }
    int getSlot() const { return m_slot; }
    engine::Sprite* getIcon() const { return m_icon.get(); }
    engine::Sprite* getLock() const { return m_lock.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    EquipmentGems() = default;

private:
    bool contains(engine::Touch* touch) const;

    engine::RefPtr<engine::Sprite> m_back;
    engine::RefPtr<engine::Sprite> m_icon;
    engine::RefPtr<engine::Sprite> m_lock;

    int m_gemId = 0;
    std::string m_gemGUID;
    bool m_locked = true;
    int m_part = 0;
    int m_slot = 0;
};

class EquipmentGemsLoader : public engine::NodeLoaderFor<EquipmentGems, engine::SpriteLoader> {
public:
    static EquipmentGemsLoader* loader() { return engine::create<EquipmentGemsLoader>(); }
};
