#pragma once

#include <string>

class TiXmlElement;

// One condition of a quest. The base kind (1) is made from a server entry
// alone and is met when the server says so.
class SubTask {
public:
    virtual ~SubTask() = default;

    virtual void dosomething() {}
    virtual bool isDone() { return m_done; }
    // Sets done from "m_isDone" ("True"); kinds counted by the server also
    // read their progress.
    virtual void fillData(const TiXmlElement* element);
    virtual std::string getOutString() { return std::string(); }
    // Reads the condition's own attributes from its quest.xml element.
    virtual void import(const TiXmlElement*) {}

    bool m_done = false;
    short m_kind = 1;
    int m_target = 0;
    int m_progress = 0;
};
