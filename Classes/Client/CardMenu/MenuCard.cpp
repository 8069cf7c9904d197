/*
 * Shows, hides and marks one list entry. The card and its marks are switched together, and the two
 * WasShown flags carry a mark's visibility from hide to the next show. Marks are children of the
 * widget, so an entry without a widget takes none.
 */
#include "Client/CardMenu/MenuCard.h"

#include "Client/BattleScene/CreatureCard.h"

namespace {
constexpr int kChosenMarkZ = 1;
// Over the chosen mark.
constexpr int kSelectMarkZ = 2;

void hideMark(engine::Sprite* mark, bool& wasShown) {
    if (!mark) return;
    // The flag is raised but not lowered: on a second hide the mark is already invisible, and
    // clearing the flag then would lose the mark.
    if (mark->isVisible()) wasShown = true;
    mark->setVisible(false);
}
}  // namespace

MenuCard::MenuCard(CreatureCard* card) : m_card(card), m_shown(card != nullptr) {}

void MenuCard::show() {
    m_shown = true;
    if (m_card) m_card->setVisible(true);
    if (m_chosenMark) m_chosenMark->setVisible(m_chosenMarkWasShown);
    if (m_selectMark) m_selectMark->setVisible(m_selectMarkWasShown);
}

void MenuCard::hide() {
    m_shown = false;
    if (m_card) m_card->setVisible(false);
    hideMark(m_chosenMark.get(), m_chosenMarkWasShown);
    hideMark(m_selectMark.get(), m_selectMarkWasShown);
}

void MenuCard::putChosenMark(engine::Sprite* mark) {
    putMark(m_chosenMark, m_chosenMarkWasShown, mark, kChosenMarkZ);
}

void MenuCard::putSelectMark(engine::Sprite* mark) {
    putMark(m_selectMark, m_selectMarkWasShown, mark, kSelectMarkZ);
}

void MenuCard::putMark(engine::RefPtr<engine::Sprite>& slot, bool& wasShown, engine::Sprite* mark,
                       int zOrder) {
    if (!m_card || !mark) return;
    // The old mark leaves the widget before the slot is reused, or both would stay on it.
    dropMark(slot);
    const engine::Size& size = m_card->getContentSize();
    mark->setPosition(size.width / 2, size.height / 2);
    m_card->addChild(mark, zOrder);
    slot = mark;
    if (!m_shown) {
        mark->setVisible(false);
        wasShown = true;
    }
}

void MenuCard::dropChosenMark() {
    dropMark(m_chosenMark);
}

void MenuCard::dropSelectMark() {
    dropMark(m_selectMark);
}

void MenuCard::dropMark(engine::RefPtr<engine::Sprite>& slot) {
    if (slot) slot->removeFromParent();
    slot = nullptr;
}

void MenuCard::dropWidget() {
    if (!m_card) return;
    m_card->setAnimationManager(nullptr);
    m_card->removeFromParent();
}
