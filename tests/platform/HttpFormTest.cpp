// Form bodies as the web services read them, and answers as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/AutoreleasePool.h"
#include "platform/net/HttpForm.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

using namespace engine;

// A space turns into a plus sign, so a real plus has to become %2B or the two could not be told
// apart. Text beyond ASCII is encoded byte by byte: the three bytes of one character give three
// groups.
TEST(HttpFormTest, EveryNameAndValueIsPercentEncoded) {
    struct Case {
        const char* name;
        std::string value;
        const char* encoded;
    };
    const Case cases[] = {
        {"plain", "Hero_1-2.3~", "Hero_1-2.3~"},       {"separators", "a&b=c", "a%26b%3Dc"},
        {"space and plus", "a b+c", "a+b%2Bc"},        {"percent and slash", "100%/x?", "100%25%2Fx%3F"},
        {"utf-8", "\xe9\xad\x94", "%E9%AD%94"},        {"empty", "", ""},
        {"nul byte", std::string("a\0b", 3), "a%00b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HttpForm::escape(c.value), c.encoded);
    }
}

TEST(HttpFormTest, PairsAreJoinedInTheOrderAdded) {
    HttpForm form;
    EXPECT_TRUE(form.empty());
    // add returns the form, so calls chain, and it takes numbers as well as text. Names are
    // escaped like values: "key word" becomes key+word, while the separators between pairs stay
    // bare.
    form.add("uid", "10001").add("name", "Tom & Jerry").add("_class", 3).add("key word", "=");
    EXPECT_EQ(form.str(), "uid=10001&name=Tom+%26+Jerry&_class=3&key+word=%3D");
}

TEST(HttpFormTest, ResponseTextIsTheWholeBody) {
    HttpResponse* response = HttpResponse::create(HttpRequest::create());
    // The NUL sits in the middle, so text built as a C string would stop after two of the four
    // bytes.
    response->setResponseData(std::vector<char>{'<', 'a', '\0', '>'});
    EXPECT_EQ(response->getResponseText(), std::string("<a\0>", 4));
    // No fixture cleans up here, so the test empties the pool itself.
    AutoreleasePool::getInstance()->drain();
}
