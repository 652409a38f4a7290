#pragma once

#include <QRectF>
#include <vector>

// The order in which a page's held backgrounds and texts go out. Each piece comes after every
// held piece it overlaps, so the page looks as drawn, while pieces that overlap nothing of
// another key are grouped: backgrounds of one colour together, texts of one font together and
// one run per line. The pieces go out in layers that alternate between fills and texts, so a
// device switches between filling and writing a few times a page instead of for every text.
class CPieceOrder {
public:
    enum class Kind { Fill, Text };

    // Pieces of one layer, tier and key, on one line, that follow each other in the order.
    struct Run {
        Kind kind;
        int nLayer; // the runs of one layer follow each other; a new layer starts a new kind
        int nKey;
        int nFirst; // in the ordered pieces
        int nCount;
    };

    // More pieces make every new one slower to place; a surface hands them on before.
    static constexpr int kMaxPieces = 8192;

    // The page's size and resolution in device pixels: a new piece is compared only with the
    // pieces in the same squares of a quarter inch.
    CPieceOrder(double dDpi, int nWidth, int nHeight);

    // Holds a piece and returns the layer it goes out in; pieces are numbered in the order held,
    // from 0 since the last Clear. box is everything it may touch; pieces of one kind and key may
    // go out together; a run of pieces ends where the line changes from one to the next.
    int Hold(Kind kind, const QRectF& box, int nKey, double dLine);
    int Count() const { return static_cast<int>(m_pieces.size()); }

    // The held pieces' numbers in the order they go out, and the runs they form.
    void Order(std::vector<int>& ordered, std::vector<Run>& runs);
    void Clear();

private:
    struct Piece {
        QRectF box;
        int nLayer = 0; // fills at even numbers, texts at odd ones
        int nTier = 0;  // inside its layer: after the overlapping pieces of another key
        int nKey = 0;
        double dLine = 0;
    };

    // The squares that a box reaches, clamped to the page.
    void SquaresOf(const QRectF& box, int& nLeft, int& nTop, int& nRight, int& nBottom) const;
    int TiersOf(const std::vector<int>& layer) const;
    // The keys of one tier of a layer, in the order they first come.
    void KeysOf(const std::vector<int>& layer, int nTier);

    double m_dPerSquare;
    int m_nSquaresX;
    int m_nSquaresY;
    std::vector<Piece> m_pieces;
    std::vector<std::vector<int>> m_layers; // the first m_nLayers are in use, each in hold order
    int m_nLayers = 0;
    std::vector<std::vector<int>> m_squares;
    std::vector<int> m_usedSquares;
    std::vector<int> m_keys; // scratch of Order
};
