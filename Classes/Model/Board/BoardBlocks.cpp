/*
 * At thread end, closes the lists, then frees the blocks they hold.
 */
#include "Model/Board/BoardBlocks.h"

BoardBlocks::Closer::~Closer() {
    t_closed = true;
    for (Block*& head : t_free) {
        while (head) {
            Block* next = head->next;
            ::operator delete(head);
            head = next;
        }
    }
}
