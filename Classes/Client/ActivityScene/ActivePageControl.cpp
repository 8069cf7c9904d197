/*
 * Compares the name with each page class's kKind and makes a new page of the matching class; any
 * other name gives null, which callers must test.
 */
#include "Client/ActivityScene/ActivePageControl.h"

#include "Client/ActivityScene/ActivePageNormal.h"
#include "Client/ActivityScene/NoticePage.h"
#include "Client/ActivityScene/TaskPage.h"

std::shared_ptr<ActivePageControl> ActivePageControl::create(const std::string& kind) {
    if (kind == ActivePageNormal::kKind) return std::make_shared<ActivePageNormal>();
    if (kind == TaskPage::kKind) return std::make_shared<TaskPage>();
    if (kind == NoticePage::kKind) return std::make_shared<NoticePage>();
    return nullptr;
}
