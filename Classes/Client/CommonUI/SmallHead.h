#pragma once

#include <memory>
#include <string>

#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

class Creature;

// The small square head of one card in lists, slots and pickers: the
// creature's head picture in a frame coloured by star, its level, its
// half-stars as "+N" and a glow for awakened cards. It can be dimmed or
// tinted red. An empty head (index -1) is transparent.
class SmallHead : public engine::Sprite, public engine::MemberAssigner, public engine::NodeLoadedListener {
public:
    static constexpr int kEmptyIndex = -1;
    // How far the level label moves in with the shift.
    static constexpr float kLabelShift = 40;
    // Glow animations of awakening levels 1 to 3.
    static constexpr int kAwakeGlowFirst = 20008;
    enum Mask { kMaskNone = 0, kMaskDimmed = 1, kMaskRed = 2 };

    static SmallHead* create();
    static SmallHead* Load();

    void InitHead(const std::shared_ptr<Creature>& creature, int index, bool flip, bool shift);
    void clearHead();
    void updateLv(int level, bool flip);
    void updatePic(const std::string& name, bool flip);
    void updateStar(int star);
    void setLv(bool show);
    void setMask(int mask);

    const std::shared_ptr<Creature>& getCreature() const { return m_creature; }
    int getCardIndex() const { return m_cardIndex; }
    bool isFlipped() const { return m_flipped; }
    int getMask() const { return m_mask; }
    engine::Sprite* getStarFrame() const { return m_quanSpr.get(); }
    engine::LabelBMFont* getLevelLabel(bool flipped) const {
        return flipped ? m_lbbmLv2.get() : m_lbbmLv1.get();
    }
    engine::LabelBMFont* getPentacleLabel() const { return m_labBMPentacle.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    SmallHead() = default;

private:
    // Moves the level label that carries the shift back to its laid-out
    // place.
    void undoShift();

    engine::RefPtr<engine::LabelBMFont> m_labBMPentacle;
    engine::RefPtr<engine::Sprite> m_quanSpr;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLv1;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLv2;

    std::shared_ptr<Creature> m_creature;
    int m_cardIndex = kEmptyIndex;
    bool m_flipped = false;
    float m_shift = 0;
    // The label the shift was applied to: the second one on a flipped head.
    bool m_shiftOnSecond = false;
    int m_mask = kMaskNone;
};
