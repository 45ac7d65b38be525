// UCI's "position" command and its move spelling.
#include "host/uci_position.h"

#include "host/game.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/keys.h"
#include "position/legal.h"
#include "position/makemove.h"
#include "position/notation.h"

std::optional<TMoveEntry> FindUciMove(std::string_view text) {
    if (GamePly >= MaxGamePly - 1 || text.size() < 4 || text.size() > 5) return std::nullopt;
    const std::optional<TMoveEntry> move = FindLegalMove(text);
    if (!move || (text.size() == 5 && MoveToText(*move, TPromotionText::Always) != text))
        return std::nullopt;
    return move;
}

TUciPositionFaults SetUciPosition(const std::vector<std::string>& words) {
    TUciPositionFaults faults;
    size_t i = 1;
    bool fenOk = true;
    if (i < words.size() && words[i] == "startpos") {
        SetInitialPosition();
        ++i;
    } else if (i < words.size() && words[i] == "fen") {
        std::string fen;
        for (++i; i < words.size() && words[i] != "moves"; ++i)
            fen += (fen.empty() ? "" : " ") + words[i];
        std::string error;
        fenOk = SetPositionFromFen(fen, &error);
        if (!fenOk) {
            faults.Messages.push_back("bad fen '" + fen + "' (" + error +
                                      "): using the initial position");
            SetInitialPosition();
        }
    } else {
        faults.Messages.push_back("position needs startpos or fen: using the initial position");
        SetInitialPosition();
        fenOk = false;
    }
    RecordKey();
    if (!fenOk) {
        faults.Refused = true;
        return faults;
    }
    if (i < words.size() && words[i] != "moves") {
        faults.Messages.push_back("position: expected 'moves', got '" + words[i] + "'");
        return faults;
    }
    for (++i; i < words.size(); ++i) {
        KeepRoomForSearch();  // as in a game: long move lists drop their oldest plies
        const std::optional<TMoveEntry> move = FindUciMove(words[i]);
        if (!move) {
            faults.Messages.push_back("illegal move '" + words[i] +
                                      "': the position stops before it");
            return faults;
        }
        MakeMove(*move);
        RecordKey();
    }
    return faults;
}
