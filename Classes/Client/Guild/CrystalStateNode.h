#pragma once

class TiXmlElement;

// The crystals waiting to be collected in one guild-battle scene.
class CrystalStateNode {
public:
    // The scene id after loading.
    int load(const TiXmlElement* element);

    int m_sceneId = -1;
    int m_crystal = 0;
};
