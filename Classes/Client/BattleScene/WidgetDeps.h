/*
 * Declares the picture lookups, animations, client logic and card popup that battle widgets call.
 * DC hands out one common ClientLogic, whose role fields are set directly and whose sent events
 * pile up in a list.
 */
#pragma once
// Temporary stand-ins for what the client core and the animation table
// will provide; removed when those branches are merged.

#include <memory>
#include <string>
#include <vector>

#include "platform/actions/Action.h"
#include "platform/base/Selector.h"
#include "platform/layout/AnimationManager.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/textures/SpriteFrame.h"
#include "platform/textures/Texture2D.h"

class GameEvent;
class Role;
class CreatureCard;

// Null when the picture is neither cached nor loadable.
engine::SpriteFrame* findFrame(std::string name);
engine::Texture2D* findTexture2D(std::string file);

class GameAnimationManager {
public:
    static GameAnimationManager* getInstance();
    // manager is needed only for entries of type "fixAnim"; without it these give a zero delay.
    engine::Action* getAnimation(int id, engine::AnimationManager* manager, engine::Sprite* sprite,
                                 bool* loop);
    // The returned sprite is a child of node and leaves it through HideLightEffect.
    static engine::Sprite* LightEffectOnBack(int id, engine::Node* node, float scale, int z);
    static void HideLightEffect(engine::Node* node);
    static void PlayEffectOnce(engine::Node* node, int id, int dx, int dy, float delay);
};

class ClientLogic {
public:
    std::shared_ptr<Role> getCurrentRole() { return m_currentRole; }
    std::shared_ptr<Role> getLocalRole() { return m_localRole; }
    // Keeps the event in order of sending; nothing is transmitted.
    void sentToServer(const std::shared_ptr<GameEvent>& event) { m_sent.push_back(event); }

    // Both roles are null until someone assigns them, so callers must check.
    std::shared_ptr<Role> m_currentRole;
    std::shared_ptr<Role> m_localRole;
    std::vector<std::shared_ptr<GameEvent>> m_sent;
};
std::shared_ptr<ClientLogic> DC();

class CardInfo : public engine::Layer {
public:
    static CardInfo* create() { return engine::create<CardInfo>(); }
    static void _onShow(engine::Node* parent, CardInfo* popup, CreatureCard* card,
                        const engine::Selector<>& onOk, const std::string& key);
    void setEffDesc(const std::string& text) { m_effDesc = text; }
    std::string m_effDesc;
    // A plain pointer to the card last shown; the popup does not own it.
    CreatureCard* m_shown = nullptr;
};
