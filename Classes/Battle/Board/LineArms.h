#pragma once

#include "Battle/Board/PaddedGrid.h"

// Cells walked away from a centre, nearest first, with the colour bits they
// all share (0 for no cell).
struct LineArm {
    static constexpr int kCapacity = 2 * (kBoardSize - 1);

    // Left uninitialised on purpose: arms are built on the search's hot path.
    struct Cell {
        int x;
        int y;
    };

    Cell cells[kCapacity];
    int colours[kCapacity];
    int count = 0;
    int common = 0;

    // Walks from the centre (x, y) of colour c in direction (dx, dy), adding
    // cells while each shares a bit with c and with every cell already in
    // the list (each pair on its own).
    void walk(const PaddedGrid& m, int x, int y, int dx, int dy, int c) {
        for (int cx = x + dx, cy = y + dy;; cx += dx, cy += dy) {
            int colour = m.at(cx, cy);
            if (!(colour & c) || !matchesAll(colour)) return;
            common = count ? common & colour : colour;
            cells[count] = {cx, cy};
            colours[count++] = colour;
        }
    }

    // Moves the other arm's cells to the end of this one.
    void absorb(LineArm& other) {
        for (int i = 0; i < other.count; ++i) {
            cells[count] = other.cells[i];
            colours[count++] = other.colours[i];
        }
        common &= other.common;
        other.count = 0;
        other.common = 0;
    }

private:
    bool matchesAll(int colour) const {
        for (int i = 0; i < count; ++i) {
            if (!(colour & colours[i])) return false;
        }
        return true;
    }
};

// The four arms of a centre after the joins: a straight line through the
// centre counts whole, and two lines crossing at the centre join into one
// shape only when each is already a line of three on its own.
struct LineArms {
    enum { UP, DOWN, LEFT, RIGHT, COUNT };

    LineArm arm[COUNT];

    LineArms(const PaddedGrid& m, int x, int y) {
        int c = m.at(x, y);
        if (!c) return;
        arm[UP].walk(m, x, y, 0, -1, c);
        arm[DOWN].walk(m, x, y, 0, 1, c);
        arm[LEFT].walk(m, x, y, -1, 0, c);
        arm[RIGHT].walk(m, x, y, 1, 0, c);
        join();
    }

    // False when no line can pass through (x, y): every arm of 2 or more
    // starts with two matching cells, or is joined from two single cells on
    // opposite sides. Branch-free, as most answers are no.
    [[gnu::always_inline]] static bool mayLine(const PaddedGrid& m, int x, int y) {
        int c = m.at(x, y);
        auto match = [&m, x, y, c](int dx, int dy) {
            return static_cast<int>((m.at(x + dx, y + dy) & c) != 0);
        };
        int u1 = match(0, -1), d1 = match(0, 1), l1 = match(-1, 0), r1 = match(1, 0);
        return (u1 & (match(0, -2) | d1)) | (d1 & match(0, 2)) | (l1 & (match(-2, 0) | r1)) |
               (r1 & match(2, 0));
    }

    // The longest arm's size when it is a line (2 or more), else 0.
    int longestLine() const {
        int best = 0;
        for (const auto& a : arm) best = a.count > best ? a.count : best;
        return best >= 2 ? best : 0;
    }

private:
    // Decisions use the common colours as walked; an arm emptied by a join
    // counts as 0 afterwards.
    void join() {
        int u = arm[UP].common, d = arm[DOWN].common, l = arm[LEFT].common, r = arm[RIGHT].common;
        if (u & d) {
            arm[UP].absorb(arm[DOWN]);
            d = 0;
        }
        if (l & r) {
            arm[LEFT].absorb(arm[RIGHT]);
            r = 0;
        }
        if (joins(u, UP, l, LEFT)) l = 0;
        if (joins(u, UP, r, RIGHT)) r = 0;
        if (joins(d, DOWN, l, LEFT)) l = 0;
        joins(d, DOWN, r, RIGHT);
    }

    bool joins(int colour, int into, int otherColour, int other) {
        if (!(colour & otherColour) || arm[into].count < 2 || arm[other].count < 2) return false;
        arm[into].absorb(arm[other]);
        return true;
    }
};
