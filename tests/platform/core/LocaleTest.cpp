/*
 * Checks how core::Locale::preferredLanguages builds BCP 47-style language tags from the POSIX
 * locale variables. It also checks that a list given to setPreferredLanguages replaces the
 * environment until nullopt clears it. The fixture saves the four variables on construction, and
 * tests change them through set. The destructor restores or unsets each variable, so later tests
 * see the process's own environment again.
 */
#include "platform/core/Locale.h"

#include "tests/fixtures/TestEnvironment.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using Languages = std::vector<std::string>;

namespace {

// m_saved and the fields of Environment are indexed in this same order, so index i always names
// the same variable.
constexpr std::array<const char*, 4> variables = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the locale variables for one test and puts the process's own back afterwards.
class LocaleTest : public testing_support::TestEnvironment {
protected:
    LocaleTest() {
        for (std::size_t i = 0; i < variables.size(); ++i)
            if (const char* value = std::getenv(variables[i]))
                m_saved[i] = value;
    }
    // A variable that was absent before the test is unset again, not left holding the test's
    // value.
    ~LocaleTest() override {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            if (m_saved[i])
                setenv(variables[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(variables[i]);
        }
    }

    struct Environment {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
    };
    // A null field unsets the variable. An empty string is set as empty, which the tested code
    // must treat like unset.
    static void set(const Environment& e) {
        const char* values[] = {e.language, e.lcAll, e.lcMessages, e.lang};
        for (std::size_t i = 0; i < variables.size(); ++i) {
            if (values[i])
                setenv(variables[i], values[i], 1);
            else
                unsetenv(variables[i]);
        }
    }

private:
    // An empty optional records that the variable was absent, which is distinct from present but
    // empty.
    std::array<std::optional<std::string>, 4> m_saved;
};

} // namespace

TEST_F(LocaleTest, TheListComesFromTheEnvironmentAsTheDesktopGivesIt) {
    struct Case {
        Environment environment;
        Languages expected;
    };
    // Underscores become hyphens in the tags, so zh_CN.UTF-8 gives zh-CN. LANGUAGE is a
    // colon-separated list and wins over the other variables when set.
    const Case cases[] = {
        {{nullptr, nullptr, nullptr, "zh_CN.UTF-8"}, {"zh-CN"}},
        {{"zh_TW:en_US", nullptr, nullptr, "en_US.UTF-8"}, {"zh-TW", "en-US"}},
        // LC_ALL governs messages before LC_MESSAGES, which goes before LANG.
        {{nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "en_GB.UTF-8"}, {"de-DE"}},
        {{nullptr, nullptr, "fr_FR.UTF-8", "en_GB.UTF-8"}, {"fr-FR"}},
        // Empty variables count as unset.
        {{"", "", nullptr, "ja_JP.eucJP"}, {"ja-JP"}},
        // Codesets and modifiers go; C and POSIX name no language; repeats are left out.
        {{"sr_RS@latin:C:POSIX:zh_CN.GB18030", nullptr, nullptr, "zh_CN.UTF-8"}, {"sr-RS", "zh-CN"}},
        {{"zh_Hant_TW", nullptr, nullptr, nullptr}, {"zh-Hant-TW"}},
        // Entries that are not locale names are skipped.
        {{"../etc:en US:x_:zh", nullptr, nullptr, "C.UTF-8"}, {"zh"}},
        // Nothing usable: the C locale's language.
        {{nullptr, nullptr, nullptr, "C"}, {"en"}},
        {{nullptr, nullptr, nullptr, nullptr}, {"en"}},
    };
    for (auto& c : cases) {
        set(c.environment);
        // Tags any failure with the case's LANGUAGE and LANG, printing - for an unset one.
        SCOPED_TRACE(::testing::Message()
                     << "LANGUAGE=" << (c.environment.language ? c.environment.language : "-")
                     << " LANG=" << (c.environment.lang ? c.environment.lang : "-"));
        EXPECT_EQ(core::Locale::preferredLanguages(), c.expected);
    }
}

TEST_F(LocaleTest, ASetListStandsInForTheEnvironmentUntilCleared) {
    set({nullptr, nullptr, nullptr, "en_US.UTF-8"});
    core::Locale::setPreferredLanguages(Languages{"zh-Hant-TW", "en-CN"});
    EXPECT_EQ(core::Locale::preferredLanguages(), (Languages{"zh-Hant-TW", "en-CN"}));
    // An empty list set explicitly stays empty and does not fall back. Only nullopt returns to the
    // environment, where en_US.UTF-8 gives en-US.
    core::Locale::setPreferredLanguages(Languages{});
    EXPECT_TRUE(core::Locale::preferredLanguages().empty());
    core::Locale::setPreferredLanguages(std::nullopt);
    EXPECT_EQ(core::Locale::preferredLanguages(), Languages{"en-US"});
}
