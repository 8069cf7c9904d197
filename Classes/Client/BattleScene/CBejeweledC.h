#pragma once

#include "Battle/Board/CBejeweledTable.h"
#include "platform/nodes/Node.h"
#include "platform/nodes/Sprite.h"

// One gem of the board view: a stone type and the server's object id, shown
// as a picture named after the type (".png" normal, "_l.png" picked). The
// object id is the only identity the view finds a gem by. Its colour tints
// the picture.
class CBejeweledC : public engine::Node {
public:
    // Animation put behind a square-explosion stone.
    static constexpr int kBombGlowAnimation = 12001;

    // Null for a TID the stone-type table does not know. Tinted white while
    // the player's own side acts, else grey.
    static CBejeweledC* bejeweledWithTOID(int tid, int oid);
    static CBejeweledC* bejeweledWithTOID(int tid, int oid, int x, int y);

    // Forgets the type and drops every child.
    virtual void clear();
    // 0 normal picture, 1 picked; nothing without a picture or when unchanged.
    void setState(int state);
    // Takes the object id, and a new type (rebuilding the picture) when the
    // TID differs and the table knows it; nothing without a type.
    void setChange(int tid, int oid);

    void setColor(const engine::Color3B& color) override;

    int getOID() const { return m_oid; }
    int getTID() const { return m_table ? m_table->TID : 0; }
    const CBejeweledTable* getTable() const { return m_table; }
    engine::Sprite* getSprite() const { return m_sprite; }
    int getState() const { return m_state; }
    int getX() const { return m_x; }
    int getY() const { return m_y; }
    void setXY(int x, int y) {
        m_x = x;
        m_y = y;
    }

    bool init(const CBejeweledTable* table, int oid);

protected:
    CBejeweledC() = default;

private:
    void build();

    int m_oid = 0;
    const CBejeweledTable* m_table = nullptr;
    // A child, held by the node.
    engine::Sprite* m_sprite = nullptr;
    int m_state = -1;
    int m_x = 0;
    int m_y = 0;
};
