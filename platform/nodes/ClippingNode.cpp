/*
 * Clips what its children draw to the shape drawn by a separate stencil node. The stencil is
 * retained but is not a child, so setStencil and the lifecycle overrides pass it the enter and
 * exit hooks by hand. visit draws the content into a layer, then the stencil into a mask that
 * decides which content stays.
 */
#include "platform/nodes/ClippingNode.h"

#include "platform/draw/Canvas.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return engine::create<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return engine::create<ClippingNode>(stencil);
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    // The old stencil must exit before the assignment, which drops this node's reference to it.
    if (m_stencil && m_stencil->isRunning()) m_stencil->onExit();
    m_stencil = stencil;
    if (m_stencil && isRunning()) m_stencil->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (m_stencil) m_stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (m_stencil) m_stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::visit(Canvas& canvas) {
    if (!isVisible()) return;
    bool stencilShown = m_stencil && m_stencil->isVisible();
    if (!stencilShown && !m_inverted) return;
    canvas.save();
    // The stencil is visited under this transform too, so its position is in this node's space.
    canvas.concat(nodeToParentTransform());
    if (!stencilShown) {
        drawTree(canvas);
    } else {
        canvas.beginLayer();
        drawTree(canvas);
        canvas.beginMask();
        m_stencil->visit(canvas);
        canvas.endMask(m_alphaThreshold, m_inverted);
    }
    canvas.restore();
}

}  // namespace engine
