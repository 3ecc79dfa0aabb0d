#pragma once

#include <QStringList>
#include <QtGlobal>

// While it exists, what the program says through Qt's message handler is kept here instead of
// printed, for a test to count or read.
class MessageRecorder {
public:
    MessageRecorder() : previous_(qInstallMessageHandler(&record)) { recorded().clear(); }
    ~MessageRecorder() { qInstallMessageHandler(previous_); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    [[nodiscard]] const QStringList& messages() const { return recorded(); }

private:
    static QStringList& recorded() {
        static QStringList list;
        return list;
    }
    static void record(QtMsgType, const QMessageLogContext&, const QString& text) {
        recorded().append(text);
    }

    QtMessageHandler previous_;
};
