#pragma once

#include "app/ExpressionDataManager.h"
#include "platform/core/PropertyList.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/fixtures/ValuePrinter.h"

#include <initializer_list>
#include <string>

// A temporary bundle with a packs folder, and helpers to fill it. The shared catalogue is made
// from this test's bundle when first used, and let go of afterwards.
class CatalogueFixture : public testing_support::TestEnvironment {
protected:
    CatalogueFixture() { ExpressionDataManager::resetForTesting(); }
    ~CatalogueFixture() override { ExpressionDataManager::resetForTesting(); }

    std::string packsFolder() const { return bundle / "表情包"; }

    void writePackList(std::initializer_list<const char*> names) {
        core::Value::Array list;
        for (const char* name : names)
            list.push_back(core::Value::Dictionary{{"name", name}});
        bundle.mkdir("表情包");
        core::PropertyList::writeFile(bundle / "表情包/info.plist", core::Value(list));
    }

    std::string addSticker(const std::string& pack, const std::string& file,
                           std::string_view contents = "bytes") {
        return bundle.write("表情包/" + pack + "/" + file, contents);
    }

    void writeRecentFile(const core::Value& value) {
        home.mkdir("Documents");
        core::PropertyList::writeFile(home / "Documents/recent.plist", value);
    }

    core::Value::Array recentFile() const {
        return core::PropertyList::readArray(home / "Documents/recent.plist").value_or(core::Value::Array{});
    }
};
