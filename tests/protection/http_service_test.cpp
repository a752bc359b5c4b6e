/*
 * Pins down, without any server, how the kit writes its requests and reads the replies. A request
 * goes from a list of fields to JSON text to Base64, and a reply comes back through decodeReply()
 * and then one of the read functions. Broken Base64 gives an empty optional, while bad JSON or an
 * unfit number throws std::runtime_error.
 */
#include <gtest/gtest.h>

#include "protection/services/http_service.h"

namespace {

using com::tavrin::kvguard::services::HttpService;

constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// The texts are compared byte for byte, with a space after each colon and none after a comma;
// nlohmann's plain dump() writes neither space, so its output would not pass here.
TEST(RequestBytes, TheThreeKindsInTheirExactLayout) {
    struct Case {
        HttpService::Fields fields;
        const char* json;
        const char* params;
    } cases[] = {
        {HttpService::loginRequest(kToken, "com.example.room"),
         R"({"state": "login","token": "0123456789abcdef0123456789abcdef","bundleId": "com.example.room"})",
         "eyJzdGF0ZSI6ICJsb2dpbiIsInRva2VuIjogIjAxMjM0NTY3ODlhYmNkZWYwMTIzNDU2Nzg5YWJjZGVmIiwiYnVuZGxlSWQiOiAiY29tLmV4YW1w"
         "bGUucm9vbSJ9"},
        {HttpService::registerRequest("11010519491231002x", "张三", "com.example.room"),
         R"({"state": "register","cardNo": "11010519491231002x","realName": "张三","bundleId": "com.example.room"})",
         "eyJzdGF0ZSI6ICJyZWdpc3RlciIsImNhcmRObyI6ICIxMTAxMDUxOTQ5MTIzMTAwMngiLCJyZWFsTmFtZSI6ICLlvKDkuIkiLCJidW5kbGVJ"
         "ZCI6ICJjb20uZXhhbXBsZS5yb29tIn0="},
        {HttpService::checkPayRequest(kToken, -5, "com.example.room"),
         R"({"state": "checkpay","token": "0123456789abcdef0123456789abcdef","amount": "-5","bundleId": "com.example.room"})",
         "eyJzdGF0ZSI6ICJjaGVja3BheSIsInRva2VuIjogIjAxMjM0NTY3ODlhYmNkZWYwMTIzNDU2Nzg5YWJjZGVmIiwiYW1vdW50IjogIi01Iiwi"
         "YnVuZGxlSWQiOiAiY29tLmV4YW1wbGUucm9vbSJ9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpService::requestJson(c.fields), c.json);
        EXPECT_EQ(HttpService::requestParams(c.fields), c.params);
    }
    // Fields keeps its order: state, token, then amount at index 2. An amount of zero is still
    // written out.
    EXPECT_EQ(HttpService::checkPayRequest(kToken, 0, "b")[2].second, "0");
}

TEST(RequestBytes, ValuesAreEscapedSoTheyCannotChangeTheObject) {
    // Unescaped, this card number would end its own string and add a second state member with the
    // value login.
    auto fields = HttpService::registerRequest("1\",\"state\": \"login", "a\\b\n", "x");
    EXPECT_EQ(HttpService::requestJson(fields),
              R"({"state": "register","cardNo": "1\",\"state\": \"login","realName": "a\\b\n","bundleId": "x"})");
}

TEST(ReplyReading, AbsentMembersTakeTheirDefaults) {
    auto login = HttpService::readLogin(R"({"accountType": 2})");
    // A reply that leaves out isok counts as refused.
    EXPECT_FALSE(login.isok);
    EXPECT_EQ(login.accountType, 2);
    EXPECT_EQ(login.srvTime, 0);
    auto full = HttpService::readLogin(
        R"({"isok": true, "accountType": "3", "age": 16, "restrictType": 2, "remainTime": 9, "saveTimeStamp": 1798200000})");
    EXPECT_TRUE(full.isok);
    EXPECT_EQ(full.accountType, 3);  // quoted digits are read too
    EXPECT_EQ(full.srvTime, 1798200000);
    auto reg = HttpService::readRegister(R"({"isok": false})");
    // The token is an optional, so an absent one can be told from an empty one.
    EXPECT_FALSE(reg.token.has_value());
    EXPECT_FALSE(reg.msg.has_value());
    EXPECT_EQ(HttpService::readCheckPay("{}").restrictType, 0);
}

TEST(ReplyReading, IntegersThatDoNotFitAreRefusedAsBadReplies) {
    // Cut to 32 bits, 4294967297 (2^32 + 1) would pass as account type 1, and 18446744073709551615
    // would become -1, so values out of range throw instead of wrapping.
    for (const char* member : {R"("age": 1e300)", R"("age": 12.5)", R"("age": true)", R"("age": "twelve")",
                               R"("accountType": 4294967297)", R"("accountType": -2147483649)",
                               R"("restrictType": 18446744073709551615)", R"("saveTimeStamp": 9.3e18)",
                               R"("saveTimeStamp": 18446744073709551615)", R"("remainTime": "99999999999")"}) {
        std::string text = std::string("{\"isok\": true, ") + member + "}";
        EXPECT_THROW(HttpService::readLogin(text), std::runtime_error) << member;
        // The registration reader refuses the same members, restrictType and remainTime included.
        EXPECT_THROW(HttpService::readRegister(text), std::runtime_error) << member;
    }
    EXPECT_THROW(HttpService::readCheckPay(R"({"restrictType": false})"), std::runtime_error);
    // What fits is read, whole-valued floats and null (the default) included.
    auto fits = HttpService::readLogin(
        R"({"accountType": 2.0, "age": -2147483648, "restrictType": null, "saveTimeStamp": 9223372036854775807})");
    EXPECT_EQ(fits.accountType, 2);
    EXPECT_EQ(fits.age, INT32_MIN);
    EXPECT_EQ(fits.restrictType, 0);
    EXPECT_EQ(fits.srvTime, INT64_MAX);
}

TEST(ReplyReading, ATextThatIsNotAnObjectIsRefused) {
    for (const char* text : {"", "not json", "[1,2]", "\"text\"", "{\"isok\": "})
        EXPECT_THROW(HttpService::readLogin(text), std::runtime_error) << text;
    EXPECT_FALSE(HttpService::decodeReply("not*base64").has_value());
    // Three characters without padding are not a full Base64 group.
    EXPECT_FALSE(HttpService::decodeReply("abc").has_value());
    EXPECT_EQ(HttpService::decodeReply("e30=").value(), "{}");
}

TEST(ReplyReading, MessageTextsSkipEmptyValuesAndTheTitles) {
    auto map = HttpService::getMessages(
        R"({"Message": {"mentionMessage": "", "denyLoginMessage": "不行", "mentionTitle": "T", "mentionTitle2": "T2"}})");
    EXPECT_EQ(map, (HttpService::StrMap{{"denyLoginMessage", "不行"}}));
    EXPECT_TRUE(HttpService::getMessages(R"({"Message": {"mentionTitle": "T"}})").empty());
    // Unlike readLogin(), this one answers bad JSON with an empty map instead of throwing.
    EXPECT_TRUE(HttpService::getMessages("not json").empty());
}

TEST(ReplyReading, FailureTexts) {
    EXPECT_EQ(HttpService::failureMessage(500), "post方式请求失败, 错误http代码 500");
    // Code 0 means that no HTTP answer came at all, and it picks another text.
    EXPECT_EQ(HttpService::failureMessage(0), "服务器无响应 ,错误http代码 0");
}

}  // namespace
