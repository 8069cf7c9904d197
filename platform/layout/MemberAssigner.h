#pragma once

#include <string>

namespace engine {

class Node;
class Ref;

// A class that keeps nodes of a layout as members. The reader calls
// assignMember for every element with a "member" attribute, on the
// element's member target: the root of the element's own (sub-)layout, or
// the owner that read the top layout. The class checks the node's kind
// (bindMember, MemberBinding.h) and answers whether it took the name.
class MemberAssigner {
public:
    virtual ~MemberAssigner() = default;
    virtual bool assignMember(Ref* target, const std::string& memberName, Node* node) = 0;
};

}  // namespace engine
