#pragma once

#include "platform/nodes/Node.h"

namespace engine {

// Shows its children only where the stencil is (or, inverted, everywhere
// but there); stencil pixels at or below the alpha threshold do not count.
// Headless: the settings are kept; the stencil follows the node's lifecycle
// so its actions and timers run.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil.get(); }
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }

    using Node::visit;
    // The children (and the node) only where the stencil is; without a
    // stencil nothing, or everything when inverted.
    void visit(Canvas& canvas) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> m_stencil;
    float m_alphaThreshold = 1;
    bool m_inverted = false;
};

}  // namespace engine
