#pragma once

#include <list>
#include <string>

// One fate line of a creature: its name, the partner creatures it needs in
// table order, and the bonus it describes.
struct CardFateData {
    std::string m_name;
    std::list<int> m_creatureIds;
    std::string m_desc;
};
