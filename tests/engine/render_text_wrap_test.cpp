#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text_wrap.h"

namespace {

// Every character 10 pixels wide, whatever its script.
float ten_a_character(std::string_view s) {
    float width = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) width += 10;
    return width;
}

struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
    bool fits;
};

TEST(TextWrap, BreaksBetweenCharactersAndWordsNeverInsideAWord) {
    const Case cases[] = {
        // A word wider than the line stays whole, alone on its line.
        {"arrow_left", 50, {"arrow_left"}, false},
        {"panel_item_bottle_obj", 60, {"panel_item_bottle_obj"}, false},
        // Chinese breaks between characters; closing signs stay with the
        // character before them.
        {"三个锁孔：红、绿、蓝", 40, {"三个锁", "孔：红、", "绿、蓝"}, true},
        {"备忘（电脑）", 40, {"备忘（电", "脑）"}, true},
        // Latin words break at spaces only.
        {"1 TIMER → 2 POWER", 80, {"1 TIMER", "→ 2", "POWER"}, true},
        {"机尾编号 0724", 60, {"机尾编号", "0724"}, true},
        {"加入QQ群", 30, {"加入", "QQ群"}, true},
        // The text's own line breaks stay; a short text is one line.
        {"POWER\n电源", 100, {"POWER", "电源"}, true},
        {"菜单", 100, {"菜单"}, true},
        {"", 100, {""}, true},
    };
    for (const Case& c : cases) {
        engine::WrappedText wrapped = engine::wrap_text(c.text, c.width, ten_a_character);
        EXPECT_EQ(wrapped.lines, c.lines) << c.text;
        EXPECT_EQ(wrapped.fits, c.fits) << c.text;
    }
}

TEST(TextWrap, JoinsLinesWithLineBreaks) {
    EXPECT_EQ(engine::joined_lines({"向", "左"}), "向\n左");
    EXPECT_EQ(engine::joined_lines({"菜单"}), "菜单");
}

}  // namespace
