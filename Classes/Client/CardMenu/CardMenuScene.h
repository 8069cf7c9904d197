#pragma once

#include "Client/StandInScreen.h"

namespace engine {
class Scene;
}

// The card menu; it stands in for the screen until the card screens are
// built. A menu started on the draw page (page 5) shows that page at once:
// the stand-in pushes its own scene, which stands for the draw page.
class CardMenuScene : public StandInScreen<ClientLogic::Screen::CardMenu> {
public:
    static constexpr int kDrawPage = 5;

    static CardMenuScene* create();
    // A new scene holding the menu, for pushing; with the draw page as the
    // start page the menu pushes it itself.
    static engine::Scene* scene();
    // The page the next menu starts on (1-7); 0 for none.
    static void setInitialPage(int page);
    static int getInitialPage() { return s_initialPage; }
    // Tests: no start page.
    static void reset() { s_initialPage = 0; }

    // The page this menu started on.
    int getStartPage() const { return m_startPage; }

protected:
    CardMenuScene() = default;

private:
    int m_startPage = 0;

    static int s_initialPage;
};
