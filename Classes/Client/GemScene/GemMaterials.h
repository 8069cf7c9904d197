/*
 * Declares the tile as a touchable sprite that also takes part in layout loading, through the
 * interfaces for binding members, resolving selectors and hearing that loading is done. The
 * getters return null for a part the layout has not bound.
 */
#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

// One material of the crafting screen's recipe: picture with quality frame
// and glow, the held and needed counts, darkened and red while too few are
// held. A tap opens the item tooltip.
class GemMaterials : public engine::Touchable<engine::Sprite>,
                     public engine::SelectorResolver,
                     public engine::MemberAssigner,
                     public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 11;

    static GemMaterials* create();

    // The caller decides both count and enough; the tile compares no numbers itself. With 2 held
    // of 5 needed it gets "2/5" and false.
    void setGemMaterials(int id, const std::string& icon, int star, const std::string& count, bool enough);
    void setGemMaterialsVisible(bool visible);

    int getMaterialId() const { return m_materialId; }
    engine::Sprite* getIcon() const { return m_gemMaterialsIcon.get(); }
    engine::Sprite* getIconFrame() const { return m_gemMaterialsIconFrame.get(); }
    engine::Sprite* getIconColor() const { return m_gemMaterialsIconColor.get(); }
    engine::Sprite* getMask() const { return m_gemMaterialsMask.get(); }
    engine::LabelBMFont* getNum() const { return m_gemMaterialsNum.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    GemMaterials() = default;

private:
    bool contains(engine::Touch* touch) const;

    // The pointers hold references to the parts, so a part stays valid for the tile even if it is
    // taken out of the node tree.
    engine::RefPtr<engine::Sprite> m_gemMaterialsIcon;
    engine::RefPtr<engine::Sprite> m_gemMaterialsIconFrame;
    engine::RefPtr<engine::Sprite> m_gemMaterialsIconColor;
    engine::RefPtr<engine::Sprite> m_gemMaterialsMask;
    engine::RefPtr<engine::LabelBMFont> m_gemMaterialsNum;

    // 0 means that no material was set yet, and a tap then opens nothing.
    int m_materialId = 0;
};
