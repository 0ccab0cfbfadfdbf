#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <stdexcept>

#include "app/Application.h"
#include "tests/support/ScriptedPrompts.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define TW_LSAN_IGNORE_BEGIN() __lsan_disable()
#define TW_LSAN_IGNORE_END() __lsan_enable()
#else
#define TW_LSAN_IGNORE_BEGIN()
#define TW_LSAN_IGNORE_END()
#endif

namespace tw {
namespace {

// These tests send exceptions through Qt's own event delivery on purpose: that is the last
// resort the general error box exists for. Qt's frames are skipped by such an exception, and
// the guarded pointers Qt keeps on the receiver are never let go of (16 bytes each, made when
// the widget is). That is the cost of the last resort, and the reason no handler of the
// program throws through Qt; the leak checker is told not to count what these tests make.
struct ThrowingThroughQt {
    ThrowingThroughQt() { TW_LSAN_IGNORE_BEGIN(); }
    ~ThrowingThroughQt() { TW_LSAN_IGNORE_END(); }
    ThrowingThroughQt(const ThrowingThroughQt&) = delete;
    ThrowingThroughQt& operator=(const ThrowingThroughQt&) = delete;
};

// A field whose key handler fails the way a handler that meets a bad file or setting does.
class FailingField : public QLineEdit {
  public:
    int keysSeen = 0;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        ++keysSeen;
        if (event->key() == Qt::Key_F1) {
            throw std::runtime_error("Cannot read the file /tmp/gone.html: No such file");
        }
        if (event->key() == Qt::Key_F2) {
            throw 42;  // not a std::exception
        }
        QLineEdit::keyPressEvent(event);
    }
};

bool Deliver(QObject* receiver, QEvent&& event) {
    return TApplication::DeliverEvent(receiver, &event);
}

QKeyEvent Key(int key, const QString& text = QString()) {
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text);
}

// An error escaping a key handler shows its message in the general error box, ends only that
// handler, and the same widget goes on working.
TEST(GeneralErrorBox, ReportsTheErrorAndTheProgramGoesOn) {
    const ThrowingThroughQt throwing;
    auto& prompts = test::InstallScriptedPrompts();
    FailingField field;
    EXPECT_FALSE(Deliver(&field, Key(Qt::Key_F1)));
    EXPECT_EQ(prompts.takeErrors(),
              QStringList{"Cannot read the file /tmp/gone.html: No such file"});

    EXPECT_FALSE(Deliver(&field, Key(Qt::Key_F2)));
    EXPECT_EQ(prompts.takeErrors(), QStringList{"Unknown error"});

    Deliver(&field, Key(Qt::Key_A, "a"));
    EXPECT_EQ(field.text(), "a");
    EXPECT_EQ(field.keysSeen, 3);
    EXPECT_EQ(prompts.count("error"), 2);
}

// A button whose click handler fails (the exception leaves through the button's own mouse
// handling) reports once, and the next click reaches the handler again.
TEST(GeneralErrorBox, FailingClickHandlerKeepsTheButtonUsable) {
    const ThrowingThroughQt throwing;
    auto& prompts = test::InstallScriptedPrompts();
    QPushButton button("Okay");
    button.resize(80, 30);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        throw std::invalid_argument("\"12px\" is not a valid integer value");
    });
    const QPointF at(10, 10);
    for (int i = 0; i < 2; ++i) {
        Deliver(&button, QMouseEvent(QEvent::MouseButtonPress, at, button.mapToGlobal(at),
                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        Deliver(&button, QMouseEvent(QEvent::MouseButtonRelease, at, button.mapToGlobal(at),
                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(prompts.takeErrors(), QStringList(2, "\"12px\" is not a valid integer value"));
}

// Events whose handlers succeed are delivered as usual, with their own result.
TEST(GeneralErrorBox, OrdinaryEventsPassThrough) {
    auto& prompts = test::InstallScriptedPrompts();
    QLineEdit field;
    EXPECT_TRUE(Deliver(&field, Key(Qt::Key_B, "b")));
    EXPECT_EQ(field.text(), "b");
    EXPECT_EQ(prompts.count("error"), 0);
}

}  // namespace
}  // namespace tw
