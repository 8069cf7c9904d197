#pragma once

// One item reward of an inform: the item index and how many.
struct InformItemData {
    int itemId = 0;
    int count = 0;
};
