// TDFDump: a trace's objects formatted in pieces on worker threads and written in order.
#include "tdfdump.h"

#include "tdf.h"
#include "tdfdumpformatter.h"
#include "tdfdumprecord.h"
#include "tdforderedwork.h"

#include <QIODevice>

#include <algorithm>
#include <thread>

namespace {

// Pieces in flight for each thread: one being formatted, one waiting to
// be, one formatted and waiting to be written.
const size_t PIECES_PER_THREAD = 3;
// A piece's buffer before it grows to the largest piece it held.
const size_t PIECE_BUFFER = 1 << 18;

} // namespace

/// A run of the trace's objects, formatted into a buffer of its own by
/// whichever thread takes it.
struct TDFDump::Piece {
    const TDFObjectList::Node* first = nullptr;
    int index = 0; ///< of the first object
    int count = 0;
    TDFDumpFormatter out { PIECE_BUFFER };
    TDFDumpRecord record;
    RecentRuns recent;
    KindNames kinds;
};

void TDFDump::setJobs(int threads, int objects_per_piece)
{
    jobs_ = std::max(threads, 1);
    piece_ = objects_per_piece > 0 ? objects_per_piece : format_ == TEXT ? TEXT_PIECE : JSON_PIECE;
}

int TDFDump::defaultJobs()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(MAX_DEFAULT_JOBS)));
}

void TDFDump::formatPiece(Piece& piece) const
{
    const TDFObjectList::Node* node = piece.first;
    for (int i = 0; i < piece.count; ++i, node = node->next)
        formatObject(node->value, piece.index + i, piece.out, piece.record, piece.recent, piece.kinds);
}

void TDFDump::writeObjectsOnThreads(const TDF& reader, QIODevice* device)
{
    const size_t in_flight = PIECES_PER_THREAD * size_t(jobs_);
    std::vector<std::unique_ptr<Piece>> pieces;
    for (size_t i = 0; i < in_flight; ++i)
        pieces.push_back(std::make_unique<Piece>());
    TDFOrderedWork work(jobs_, in_flight, [&](size_t slot) { formatPiece(*pieces[slot]); });

    const TDFObjectList::Node* const head = reader.objects_.head;
    const TDFObjectList::Node* node = head;
    int index = 0;
    bool walked = node == nullptr;
    size_t given = 0, written = 0;
    while (written < given || (!walked && !failed_)) {
        if (!walked && !failed_ && given - written < in_flight) {
            Piece& piece = *pieces[given % in_flight];
            piece.first = node;
            piece.index = index;
            piece.count = 0;
            // A static object makes its source link the first time it is
            // asked: asked here for every object of the piece before a
            // thread formats it, the threads only read links.
            do {
                if (node->value->link_.isNull())
                    node->value->link();
                ++piece.count;
                node = node->next;
            } while (node != head && piece.count < piece_);
            walked = node == head;
            index += piece.count;
            work.give(given++ % in_flight);
            continue;
        }
        const size_t slot = written++ % in_flight;
        work.wait(slot);
        Piece& piece = *pieces[slot];
        write(device, piece.out.data(), qint64(piece.out.size()));
        piece.out.clear();
    }
}
