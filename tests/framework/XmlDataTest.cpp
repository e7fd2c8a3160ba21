#include "framework/services/XmlData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"

namespace {

namespace fs = std::filesystem;
using KORVELAB3::XmlData;
using platform::FileUtils;

class XmlDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        root = fs::temp_directory_path() / ("zv-xml-" + std::to_string(::getpid()));
        // Only the data side is created here; a test that writes into the save folder by hand has
        // to create it first.
        fs::create_directories(root / "data" / "meta");
        savedPaths = FileUtils::getInstance().getSearchPaths();
        savedRoot = FileUtils::getInstance().getDataRoot();
        FileUtils::getInstance().setDataRoot((root / "data").string());
        FileUtils::getInstance().setWritablePath((root / "save").string());
        // The writable path is read back here, so it must have been set before this line.
        FileUtils::getInstance().setSearchPaths({"meta", FileUtils::getInstance().getWritablePath()});
    }
    void TearDown() override {
        FileUtils::getInstance().setSearchPaths(savedPaths);
        FileUtils::getInstance().setDataRoot(savedRoot);
        fs::remove_all(root);
    }
    fs::path root;
    std::vector<std::string> savedPaths;
    std::string savedRoot;
};

TEST_F(XmlDataTest, ASavedDocumentLoadsBackFromTheWritablePathIndented) {
    {
        // The block ends this document before the file is read back. Inside it, root is the XML
        // element and hides the fixture's path of that name, which is used again below.
        XmlData xml;
        tinyxml2::XMLDocument* doc = xml.getDocument();
        // The document creates its nodes and owns them, so nothing is deleted here.
        doc->InsertEndChild(doc->NewDeclaration());
        tinyxml2::XMLElement* root = doc->NewElement("save");
        tinyxml2::XMLElement* level = doc->NewElement("level");
        level->SetAttribute("id", 3);
        level->InsertEndChild(doc->NewText("42"));
        root->InsertEndChild(level);
        doc->InsertEndChild(root);
        EXPECT_EQ(xml.saveXml("save.xml"), 0);
    }
    std::ifstream in(root / "save" / "save.xml");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Pins the layout as well as the content: four spaces of indentation, and an element holding
    // only text stays on one line.
    EXPECT_NE(text.find("\n    <level id=\"3\">42</level>\n"), std::string::npos) << text;

    // A fresh object, so the values can only come from the file.
    XmlData xml;
    ASSERT_EQ(xml.loadXml("save.xml", "r"), 0);
    const tinyxml2::XMLElement* level =
        xml.getDocument()->FirstChildElement("save")->FirstChildElement("level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->IntAttribute("id"), 3);
    EXPECT_STREQ(level->GetText(), "42");
}

TEST_F(XmlDataTest, MissingEmptyAndMalformedFilesFailSayingWhy) {
    std::ofstream(root / "data" / "meta" / "empty.xml");
    std::ofstream(root / "data" / "meta" / "broken.xml") << "<levels>\n<world name=\"Earth\">\n</levels>";
    fs::create_directories(root / "data" / "meta" / "folder.xml");
    const std::string meta = (root / "data" / "meta").string() + "/";
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"missing.xml", "zentovale: warning: missing.xml: file not found"},
        {"folder.xml", "zentovale: warning: folder.xml: file not found"},  // not a file
        {"empty.xml", "zentovale: warning: " + meta + "empty.xml: empty file: no XML element"},
        {"broken.xml",
         "zentovale: warning: " + meta + "broken.xml:2: not well-formed XML (XML_ERROR_MISMATCHED_ELEMENT)"},
    };
    for (const auto& c : cases) {
        platform::log::Capture capture;
        XmlData xml;
        EXPECT_NE(xml.loadXml(c.name, "r"), 0) << c.name;
        EXPECT_EQ(capture.text(), c.line + "\n");
    }
    platform::log::Capture quiet;
    XmlData empty;
    empty.loadXml("empty.xml", "r");
    EXPECT_EQ(empty.getDocument()->FirstChildElement(), nullptr);
}

TEST_F(XmlDataTest, APackagedFileIsFoundBeforeTheWritablePath) {
    // Both folders get a levels.xml with different text, so the text read tells which one was
    // opened.
    std::ofstream(root / "data" / "meta" / "levels.xml") << "<from>data</from>";
    fs::create_directories(root / "save");
    std::ofstream(root / "save" / "levels.xml") << "<from>save</from>";
    XmlData xml;
    ASSERT_EQ(xml.loadXml("levels.xml", "r"), 0);
    EXPECT_STREQ(xml.getDocument()->FirstChildElement("from")->GetText(), "data");
}

// A relative data root: the path found is relative to the working folder, and is read as it is.
TEST_F(XmlDataTest, ARelativeDataRootWorks) {
    std::ofstream(root / "data" / "meta" / "levels.xml") << "<levels/>";
    const fs::path before = fs::current_path();
    fs::current_path(root);
    FileUtils::getInstance().setDataRoot("data");
    platform::log::Capture capture;
    XmlData xml;
    EXPECT_EQ(xml.loadXml("levels.xml", "r"), 0) << capture.text();
    EXPECT_NE(xml.getDocument()->FirstChildElement("levels"), nullptr);
    EXPECT_EQ(xml.getPath(), "data/meta/levels.xml");
    fs::current_path(before);
    EXPECT_TRUE(capture.empty()) << capture.text();
}

}  // namespace
