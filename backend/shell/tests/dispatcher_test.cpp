/*
 * Sends commands through a Dispatcher and checks who answers: the program's own handler, a
 * service, or the dispatcher itself with a rejection. The fixture's handler and its dialog service
 * write what they receive into fields, so a test can check both the answer and what ran. The
 * opener tests need no dispatcher; they check which addresses a granted scope lets through and
 * which texts hold control characters.
 */
#include "mirvane/shell/dispatcher.h"

#include <gtest/gtest.h>

#include "mirvane/shell/opener_scope.h"
#include "test_support.h"

namespace mirvane::shell {
namespace {

using test::Answers;

class DispatcherTest : public ::testing::Test {
protected:
    DispatcherTest()
    {
        m_context.config.identifier = "com.mirvane.app";
        m_context.grants = test::fixture_grants();
        // The dialog service has one command, open. The fixture also grants plugin:dialog|message,
        // which has no entry here, and a test below rests on that gap.
        m_services.push_back(build_service("dialog", "", {{"open", [this](ServiceCall call) {
                                                                m_service_args = call.args;
                                                                call.answer->resolve("\"/picked\"");
                                                            }}})
                                 .value());
        m_handler = [this](CommandCall call) {
            // Names are recorded before the check, so an empty m_handled proves that the handler
            // was not called at all.
            m_handled.push_back(call.name);
            m_identifier = call.app.identifier;
            // Returning false without answering leaves the rejection to the dispatcher; answering
            // here as well would make the count two.
            if (call.name != "get_settings")
                return false;
            m_bytes = std::holds_alternative<Bytes>(call.payload);
            call.answer->resolve("{}");
            return true;
        };
    }

    std::shared_ptr<Answers> send(std::string name, Payload payload = nlohmann::json::object(),
                                 CallSource source = {"main", "main", Origin::Local})
    {
        auto answer = std::make_shared<Answers>();
        Dispatcher dispatcher(m_context, m_services, m_handler);
        dispatcher.dispatch(std::move(name), std::move(payload), source, test::recorder(answer));
        // Read right after dispatch() returns, so each command sent here must be answered by then,
        // and just once.
        EXPECT_EQ(answer->count, 1);
        return answer;
    }

    AppContext m_context;
    std::vector<Service> m_services;
    CommandHandler m_handler;
    std::vector<std::string> m_handled;
    std::string m_identifier;
    nlohmann::json m_service_args;
    bool m_bytes = false;
};

TEST_F(DispatcherTest, OwnCommandsReachTheHandlerWithTheAppHandle)
{
    EXPECT_EQ(send("get_settings")->resolved, "{}");
    EXPECT_EQ(m_identifier, "com.mirvane.app");
    EXPECT_FALSE(m_bytes);
    send("get_settings", Bytes{1, 2, 3});
    EXPECT_TRUE(m_bytes);
}

TEST_F(DispatcherTest, UnknownOwnCommandsAreNotFound)
{
    EXPECT_EQ(send("Get_settings")->rejected, "\"Command Get_settings not found\"");
    // Names are compared whole: the trailing space is kept and gives two spaces in the message.
    EXPECT_EQ(send("get_settings ")->rejected, "\"Command get_settings  not found\"");
}

TEST_F(DispatcherTest, RejectionsShowBytesThatAreNotUtf8AsReplacements)
{
    const std::string fffd = "\xEF\xBF\xBD";
    EXPECT_EQ(send("get_settings\xFF")->rejected, "\"Command get_settings" + fffd + " not found\"");
    // Neither c0 nor af can start a valid sequence, so each becomes its own U+FFFD, while the
    // cut-off sequence e3 83 below becomes a single one.
    EXPECT_EQ(send("\xC0\xAF")->rejected, "\"Command " + fffd + fffd + " not found\"");
    EXPECT_EQ(send("plugin:window|title\xE3\x83")->rejected,
              "\"Command plugin:window|title" + fffd + " not allowed by ACL\"");
}

TEST_F(DispatcherTest, RefusedCallsRunNothing)
{
    EXPECT_EQ(send("plugin:fs|write_text_file")->rejected, "\"Command plugin:fs|write_text_file not allowed by ACL\"");
    EXPECT_EQ(send("save_memo", nlohmann::json::object(), {"main", "main", Origin::Remote})->rejected,
              "\"Command save_memo not allowed by ACL\"");
    EXPECT_TRUE(m_handled.empty());
}

TEST_F(DispatcherTest, ServiceCommandsGoToTheirService)
{
    EXPECT_EQ(send("plugin:dialog|open", nlohmann::json{{"directory", true}})->resolved, "\"/picked\"");
    EXPECT_EQ(m_service_args, (nlohmann::json{{"directory", true}}));
    // granted, but no service of the shell serves these
    EXPECT_EQ(send("plugin:dialog|message")->rejected, "\"Command plugin:dialog|message not found\"");
    // A service that lacks the command gives "not found", as above; a service that is absent
    // altogether gets its own text.
    EXPECT_EQ(send("plugin:window|title")->rejected,
              "\"Command plugin:window|title is not served by this shell\"");
    EXPECT_TRUE(send("plugin:dialog|open", Bytes{1})->rejected.has_value());
    EXPECT_TRUE(m_handled.empty());
}

TEST(OpenerScope, OnlyTheGrantedSchemesOpen)
{
    Grants grants = test::fixture_grants();
    const GlobalScope* scope = &grants.global_scopes.at("opener");
    for (const char* url : {"https://example.com/", "http://example.com", "mailto:a@b.c", "tel:+81"})
        EXPECT_TRUE(url_in_scope(scope, url)) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x", "mirvane://localhost/"})
        EXPECT_FALSE(url_in_scope(scope, url)) << url;
    EXPECT_FALSE(url_in_scope(nullptr, "https://example.com"));
}

TEST(OpenerScope, ControlCharactersAreFoundAnywhere)
{
    using namespace std::string_literals;
    // The s suffix keeps the text after a NUL. The pairs c2 80 to c2 9f encode U+0080 to U+009F,
    // which count as control characters, as 7f does.
    for (const std::string& text : {"https://a/\0b"s, "https://a/\nb"s, "\t"s, "https://a/\x7F"s,
                                    "https://a/\xC2\x85"s, "\xC2\x80"s, "https://a/\xC2\x9F"s})
        EXPECT_TRUE(holds_control_character(text)) << text;
    // c2 a0 lies just past that range, and the 85 in c3 85 is part of a letter, so a byte cannot
    // be judged without the one before it.
    for (const std::string& text : {""s, "https://a/b?c=d#e f"s, "mailto:\xC2\xA0x"s, "/home/メモ/\xC3\x85"s})
        EXPECT_FALSE(holds_control_character(text)) << text;
}

}  // namespace
}  // namespace mirvane::shell
