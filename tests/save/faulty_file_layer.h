#pragma once
// A disk that fails or dies on demand. Every change to the disk (write, copy, link, rename,
// remove) is one numbered step; a fault picks a step and what happens there. After a stop the
// disk is frozen, as if the process had been killed at that instant. It can also play a file
// system without hard links, where every link is refused.

#include "save/save_file_layer.h"

#include <QStringList>

class FaultyFileLayer : public SaveFileLayer {
public:
    enum class Mode { Fail, Stop, Lie };
    // What a write or copy leaves behind when the fault hits it.
    enum class Leaves { Nothing, Empty, Half, All };

    struct Fault {
        int step = -1;
        Mode mode = Mode::Fail;
        Leaves leaves = Leaves::Nothing;  // writes and copies
        bool after = false;               // links, renames and removes: done before the fault hits
        Cause cause = Cause::Unknown;     // what the disk says the fault was
    };

    void arm(const Fault& fault) {
        fault_ = fault;
        steps_ = 0;
        stopped_ = false;
        log_.clear();
    }
    // Off: every hard link is refused, as on a memory card's file system.
    bool hard_links = true;

    int steps() const { return steps_; }
    bool stopped() const { return stopped_; }
    // "write:<name>", "copy:<name>", "link:<name>", "rename:<name>", "remove:<name>" for every
    // step taken.
    const QStringList& log() const { return log_; }

    Cause last_failure_cause() const override { return cause_; }

    bool exists(const QString& path) override { return disk_.exists(path); }
    ReadStatus read(const QString& path, QByteArray& out) override { return disk_.read(path, out); }

    bool write_durably(const QString& path, const QByteArray& data, QString& error) override {
        return write_step("write", path, data, error);
    }
    bool copy_durably(const QString& from, const QString& to, QString& error) override {
        QByteArray data;
        if (stopped_ || disk_.read(from, data) != ReadStatus::Ok) {
            ++steps_;
            log_ << QStringLiteral("copy:") + name_of(to);
            error = QStringLiteral("copy source unavailable");
            cause_ = stopped_ ? fault_.cause : Cause::Unknown;
            return false;
        }
        return write_step("copy", to, data, error);
    }
    bool hard_link(const QString& from, const QString& to, QString& error) override {
        return simple_step("link", to, error, [&] {
            if (hard_links) return disk_.hard_link(from, to, error);
            error = QStringLiteral("operation not supported");
            return false;
        });
    }
    bool rename(const QString& from, const QString& to, QString& error, FolderSync sync) override {
        return simple_step("rename", to, error,
                           [&] { return disk_.rename(from, to, error, sync); });
    }
    bool remove(const QString& path, QString& error) override {
        return simple_step("remove", path, error, [&] { return disk_.remove(path, error); });
    }

private:
    static QString name_of(const QString& path) { return path.section(QLatin1Char('/'), -1); }

    bool hit() const { return steps_ == fault_.step; }

    bool write_step(const char* kind, const QString& path, const QByteArray& data, QString& error) {
        const bool here = hit();
        ++steps_;
        log_ << QString::fromLatin1(kind) + QLatin1Char(':') + name_of(path);
        if (stopped_) {
            error = QStringLiteral("disk stopped");
            cause_ = fault_.cause;
            return false;
        }
        if (!here) return passed_on(disk_.write_durably(path, data, error));
        QString ignored;
        switch (fault_.leaves) {
            case Leaves::Nothing:
                break;
            case Leaves::Empty:
                disk_.write_durably(path, QByteArray(), ignored);
                break;
            case Leaves::Half:
                disk_.write_durably(path, data.left(data.size() / 2), ignored);
                break;
            case Leaves::All:
                disk_.write_durably(path, data, ignored);
                break;
        }
        if (fault_.mode == Mode::Lie) return true;
        if (fault_.mode == Mode::Stop) stopped_ = true;
        error = fault_.leaves == Leaves::All ? QStringLiteral("sync failed")
                                             : QStringLiteral("no space left on device");
        cause_ = fault_.cause;
        return false;
    }

    template <typename Op>
    bool simple_step(const char* kind, const QString& path, QString& error, Op op) {
        const bool here = hit();
        ++steps_;
        log_ << QString::fromLatin1(kind) + QLatin1Char(':') + name_of(path);
        if (stopped_) {
            error = QStringLiteral("disk stopped");
            cause_ = fault_.cause;
            return false;
        }
        if (!here) return passed_on(op());
        // Done and then reported failed (a lost reply), or done just before the process died.
        if (fault_.after) op();
        if (fault_.mode == Mode::Stop) stopped_ = true;
        error = QStringLiteral("operation not permitted");
        cause_ = fault_.cause;
        return false;
    }

    bool passed_on(bool ok) {
        if (!ok) cause_ = disk_.last_failure_cause();
        return ok;
    }

    DiskSaveFileLayer disk_;
    Fault fault_;
    int steps_ = 0;
    bool stopped_ = false;
    QStringList log_;
    Cause cause_ = Cause::Unknown;
};
