#pragma once

#include "BoardViewStage.h"
#include "Client/Support/ClientEngineTest.h"
#include "RecordingLink.h"

// The board view on its own: every picture it names in the test's picture
// folder, the stage, and a recording client core.
class BoardViewFixture : public ClientEngineTest, public BoardViewStage {
protected:
    BoardViewFixture();

    // Frames at 1/60 s.
    using BoardViewStage::frames;

    RecordingLink m_link;
};
