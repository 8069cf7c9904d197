/*
 * Declares a scale action whose state is a start and an end for each axis.
 */
#pragma once

#include "platform/actions/ActionInterval.h"

namespace engine {

// Scales the node to a scale.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Protected so that ScaleBy can recompute the ends from the start values once the node is
    // known.
    float m_endX = 1, m_endY = 1;
    float m_startX = 1, m_startY = 1;
};

}  // namespace engine
