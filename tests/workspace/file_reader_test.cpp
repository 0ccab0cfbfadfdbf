// Reading a file reports what DecodeFileBytes would make of the whole file, however the
// reading goes (as it is, Windows-1252 in pieces, or whole), and a sink that runs out of memory
// is an error that leaves nothing behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <new>

#include "workspace/files/FileReader.h"

namespace tw {
namespace {

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Every encoding fixture, and pages longer than a read piece with what decides their reading
// on either side of a piece's end.
TEST(FileReader, ReadsAsTheWholeFileWouldBeDecoded) {
    QTemporaryDir dir;
    QList<QPair<QString, QByteArray>> pages;
    const QDir fixtures(QStringLiteral(TW_SOURCE_DIR "/tests/fixtures/encoding"));
    for (const QString& name : fixtures.entryList(QDir::Files)) {
        QFile file(fixtures.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        pages.append({name, file.readAll()});
    }
    ASSERT_FALSE(pages.isEmpty());
    const QByteArray filler(kReadPiece - 1, 'x');
    pages.append({"Windows-1252 byte at a piece's end", filler + "\x93quoted\x94\r\n" + filler});
    pages.append({"invalid UTF-8 after a piece", QByteArray(3 * kReadPiece, 'a') + "\xFF\n"});
    pages.append({"byte-order mark, then invalid UTF-8", "\xEF\xBB\xBF" + filler + "\xE9\r"});
    pages.append({"CR at a piece's end", filler + "\r\n\x80"});
    pages.append({"UTF-16LE", QByteArray("\xFF\xFE<\0P\0>\0\r\0\n\0", 12)});
    for (const auto& [name, bytes] : pages) {
        SCOPED_TRACE(name.toStdString());
        const DecodedText expected = DecodeFileBytes(bytes);
        TextCollector text;
        const ReadResult read = ReadTextFile(WriteFile(dir, "page", bytes), text);
        ASSERT_TRUE(read.ok());
        EXPECT_TRUE(text.text == expected.utf8);
        EXPECT_EQ(read.encoding.Describe(), expected.encoding.Describe());
        EXPECT_EQ(read.newBreaks, expected.newBreaks);
        EXPECT_EQ(text.newBreaks, expected.newBreaks);
        EXPECT_EQ(read.identity.size, bytes.size());
    }
}

// A sink that runs out of memory, the way the editor can: by throwing, or by holding less
// than it was given.
class StarvedSink : public TextSink {
  public:
    explicit StarvedSink(bool throws) : throws_(throws) {}
    void Begin(qsizetype, LineBreak, bool) override {}
    void Append(QByteArrayView bytes) override {
        if (throws_) {
            throw std::bad_alloc();
        }
        held_ += bytes.size() / 2;
    }
    bool End() override { return false; }
    void Discard() override { discarded_ = true; }
    bool discarded_ = false;

  private:
    bool throws_;
    qsizetype held_ = 0;
};

TEST(FileReader, RunningOutOfMemoryIsAnErrorAndLeavesNothing) {
    QTemporaryDir dir;
    for (const QByteArray& bytes :
         {QByteArray("<P>plain</P>\n"), QByteArray("caf\xE9\n"), QByteArray("\xFF\xFE<\0P\0", 6)}) {
        for (const bool throws : {true, false}) {
            SCOPED_TRACE(bytes.toHex().toStdString() + (throws ? " throws" : " holds less"));
            StarvedSink sink(throws);
            const ReadResult read = ReadTextFile(WriteFile(dir, "page", bytes), sink);
            ASSERT_FALSE(read.ok());
            EXPECT_EQ(read.error->kind, ReadError::Kind::OutOfMemory);
            EXPECT_TRUE(sink.discarded_);
        }
    }
}

// What the file looked like is recorded as it was opened.
TEST(FileReader, RecordsTheFilesIdentity) {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "page.html", "<P>x</P>\n");
    TextCollector text;
    const ReadResult read = ReadTextFile(path, text);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(Unchanged(read.identity, IdentityOf(path)));
    EXPECT_EQ(read.identity.bytesHash, HashOfBytes("<P>x</P>\n"));
    WriteFile(dir, "page.html", "<P>changed</P>\n");
    EXPECT_FALSE(Unchanged(read.identity, IdentityOf(path)));
    EXPECT_FALSE(IdentityOf(dir.filePath("missing.html")));
}

}  // namespace
}  // namespace tw
