/*
 * Plays EMF+ records, carried inside EMF comment records, onto a QPainter. playComment splits a
 * comment into records, handles Header and EndOfFile itself, and passes the rest through play to
 * handlers for objects, transforms, clips, shapes and images. State shared across records lives in
 * state_ (world transform, page unit and scale, clip, antialiasing, compositing), the saved_ stack
 * for Save and containers, the objects_ table that object records fill and drawing records look up
 * by id, and pending_ for objects split over several records. Each drawing runs between begin and
 * end, which save the painter, apply the clip and the world-to-device transform, and restore it;
 * drawn_ counts drawings and damaged_ counts records that could not be used.
 */
#include "formats/metafile/emf_plus_player.h"

#include <cmath>
#include <optional>

#include "formats/metafile/emf_plus_records.h"
#include "formats/metafile/metafile.h"
#include "formats/metafile/metafile_stroke.h"

namespace vl::mf {

using namespace plus;

namespace {

// Save and BeginContainer records past this depth push nothing, so the Restore meant for them
// finds no matching index and leaves the state as it is.
constexpr size_t MaxSavedStates = 4096;
// Bound on the element count of the accumulated clip path, checked after each combination in
// combineClip.
constexpr int MaxClipElements = 20000;
// hugeArea is a square 2e7 wide centred on the origin.
constexpr qreal Huge = 1e7;  // the unclipped area, in device pixels

// Stands for the plane where no clip is set or a region is infinite, so that union, exclude or
// complement have a finite shape to work on.
QPainterPath hugeArea() {
  QPainterPath p;
  p.addRect(QRectF(-Huge, -Huge, 2 * Huge, 2 * Huge));
  return p;
}

// Only the six affine coefficients are checked; any that is NaN, infinite or above 1e12 in size
// rejects the transform, and callers fall back to identity or a zero scale.
bool finiteTransform(const QTransform &t) {
  for (qreal v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
    if (!std::isfinite(v) || std::abs(v) > 1e12) return false;
  return true;
}

// Arc and pie paths: GDI+ angles run clockwise on the screen, Qt's counterclockwise.
QPainterPath arcPath(const QRectF &box, qreal start, qreal sweep, bool pie) {
  // Negating both angles turns GDI+'s clockwise angles into Qt's: start 0, sweep 90 becomes Qt's 0
  // and -90, which ends at six o'clock on a y-down device, as GDI+ does.
  QPainterPath path;
  const QRectF r = box.normalized();
  // An empty box gives an empty path, which fill and stroke then skip.
  if (r.isEmpty()) return path;
  // The sweep is clamped to one full turn either way.
  sweep = std::clamp<qreal>(sweep, -360, 360);
  if (pie) {
    // A pie starts at the centre; arcTo adds the line out to the arc's start and closeSubpath the
    // radius back.
    path.moveTo(r.center());
    path.arcTo(r, -start, -sweep);
    path.closeSubpath();
  } else {
    // arcMoveTo moves to the arc's start without drawing a line from the origin.
    path.arcMoveTo(r, -start);
    path.arcTo(r, -start, -sweep);
  }
  return path;
}

// A cardinal spline through `points` as Bézier segments.
QPainterPath curvePath(const QPolygonF &p, qreal tension, bool closed, qsizetype first = 0, qsizetype segments = -1) {
  // Each segment from at(i) to at(i+1) is a cubic whose control points lean along the neighbours'
  // chord by t = tension/3. Tension 0.5 (t = 1/6) through open points (0,0), (10,0), (20,10):
  // segment 0 has c1 = (0,0)+((10,0)-(0,0))/6 = (1.67,0) and c2 = (10,0)-((20,10)-(0,0))/6 =
  // (6.67,-1.67). Tension 0 gives straight lines.
  QPainterPath path;
  const qsizetype n = p.size();
  if (n < 2) return path;
  const qreal t = std::clamp<qreal>(tension, 0, 10) / 3;
  const auto at = [&](qsizetype i) {
    // Closed curves wrap indices, with the double modulo turning -1 into n-1; open ones clamp, so
    // the end segments use their own endpoint as the missing neighbour.
    if (closed) return p[((i % n) + n) % n];
    return p[std::clamp<qsizetype>(i, 0, n - 1)];
  };
  // n open points have n-1 segments; closed ones have n, the last returning to the first point.
  const qsizetype total = closed ? n : n - 1;
  if (segments < 0 || first + segments > total) segments = total - first;
  if (first < 0 || segments <= 0) return path;
  path.moveTo(at(first));
  for (qsizetype i = first; i < first + segments; ++i) {
    const QPointF c1 = at(i) + (at(i + 1) - at(i - 1)) * t;
    const QPointF c2 = at(i + 1) - (at(i + 2) - at(i)) * t;
    path.cubicTo(c1, c2, at(i + 1));
  }
  if (closed) path.closeSubpath();
  return path;
}

// Compound lines cut stroke outlines against each other: only for paths and dash counts whose
// outlines stay small; longer ones are drawn as one plain line.
constexpr int MaxCompoundElements = 400;
// Compared with dashRepetitions of the pen along the path under the device transform.
constexpr qreal MaxCompoundDashes = 200;

// The stripes of a compound line: each pair of fractions across the pen's width, as the outline
// of a stroke as wide as its outer edge less that of one as wide as its inner edge. Strokes lie
// on both sides of the line, so a stripe off the centre is drawn on both sides of it.
// Nothing for a plain line (or one too long to cut).
std::optional<QPainterPath> compoundStripes(const QPainterPath &path, const QPen &pen, const QList<qreal> &fractions,
                                            const QTransform &t) {
  // The negated comparisons also reject a NaN width or a NaN dash count; nullopt makes the caller
  // stroke the line plainly.
  const qreal width = pen.widthF();
  if (fractions.size() < 2 || !(width > 0) || path.elementCount() > MaxCompoundElements ||
      !(dashRepetitions(pen, path, t) <= MaxCompoundDashes))
    return std::nullopt;
  // The outline of a stroke 2*half wide, with the pen's caps, join and miter limit.
  const auto outline = [&](qreal half) {
    QPainterPathStroker stroker(pen);  // caps, join and miter limit
    stroker.setWidth(2 * half);
    if (pen.style() != Qt::SolidLine) {
      // Dashes are measured in stroke widths: kept to the pen's own.
      QList<qreal> dashes = pen.dashPattern();
      // QPen dash lengths are multiples of the stroke width, so they are rescaled to keep their
      // absolute length: pen width 10, dash 3 (30 units), half 2 gives a 4-wide stroke and a dash
      // of 3*10/4 = 7.5, still 30 units.
      for (qreal &d : dashes) d *= width / (2 * half);
      stroker.setDashPattern(dashes);
      stroker.setDashOffset(pen.dashOffset() * width / (2 * half));
    }
    return stroker.createStroke(path);
  };
  QPainterPath stripes;
  for (qsizetype i = 0; i + 1 < fractions.size(); i += 2) {
    // Fraction 0 maps to -width/2 and 1 to +width/2.
    const qreal a = (fractions[i] - 0.5) * width, b = (fractions[i + 1] - 0.5) * width;  // across, from the centre
    // Width 10, pair (0.2,0.4): a = -3, b = -1, so inner 1 and outer 3, a band from 1 to 3 units
    // off the centre on both sides. Pair (0.3,0.7) straddles the centre (a = -2, b = 2): inner 0,
    // outer 2, a solid 4-wide stroke.
    const qreal inner = a < 0 && b > 0 ? 0 : std::min(std::abs(a), std::abs(b));
    const qreal outer = std::max(std::abs(a), std::abs(b));
    // Stripes thinner than a thousandth of the width, or NaN, are skipped.
    if (!(outer - inner > width * 1e-3)) continue;
    QPainterPath stripe = outline(outer);
    if (inner > 0) stripe = stripe.subtracted(outline(inner));
    stripes = stripes.isEmpty() ? stripe : stripes.united(stripe);
  }
  return stripes;
}

}  // namespace

// base_ maps device pixels to painter coordinates; frame_ is the device area that Clear and
// infinite regions cover; maxObjectBytes_ caps the total size of an object sent in parts.
EmfPlusPlayer::EmfPlusPlayer(QPainter &painter, const QTransform &deviceToPainter, const QRectF &frame,
                             qint64 maxObjectBytes)
    : painter_(painter), base_(deviceToPainter), frame_(frame), maxObjectBytes_(maxObjectBytes) {}

EmfPlusPlayer::~EmfPlusPlayer() = default;

void EmfPlusPlayer::playComment(QByteArrayView records) {
  // Each record has a 12-byte header: type, flags, total size including the header, and data size.
  const Bytes b(records);
  qint64 offset = 0;
  // Stops after EndOfFile, also for later comments, and when under 12 bytes remain; such trailing
  // bytes are ignored.
  while (!ended_ && offset + 12 <= records.size()) {
    const quint16 type = b.u16(offset);
    const quint16 flags = b.u16(offset + 2);
    const quint32 size = b.u32(offset + 4);
    const quint32 dataSize = b.u32(offset + 8);
    if (size < 12 || size > quint64(records.size() - offset) || dataSize > size - 12) {
      ++damaged_;
      return;  // the rest of the comment cannot be found
    }
    const QByteArrayView data = records.sliced(offset + 12, dataSize);
    // Advances by the record size, so padding after the data is skipped.
    offset += size;
    // Records before the first Header are ignored; a Header switches playback on.
    if (type == Header) {
      Bytes h(data);
      active_ = true;
      const quint32 dx = h.u32(8), dy = h.u32(12);
      // The DPI values at data offsets 8 and 12 replace the current ones only when both lie in
      // 10–10000 (96 for example); otherwise the earlier values stay.
      if (dx >= 10 && dx <= 10000 && dy >= 10 && dy <= 10000) dpiX_ = dx, dpiY_ = dy;
      getDc_ = false;
      continue;
    }
    if (!active_) continue;
    // True only just after a GetDc record; every other record and each Header clear it.
    getDc_ = type == GetDc;
    if (type == EndOfFile) {
      ended_ = true;
      return;
    }
    if (!play(type, flags, data)) ++damaged_;
  }
}

bool EmfPlusPlayer::play(quint16 type, quint16 flags, QByteArrayView data) {
  // Returns false when a record could not be read or used, which playComment counts as damage.
  Reader r(data);
  switch (type) {
    case GetDc:
    case Comment:
    case MultiFormatStart:
    case MultiFormatSection:
    case MultiFormatEnd:
    case SetRenderingOrigin:
    case SetTextRenderingHint:
    case SetTextContrast:
    case SetInterpolationMode:
    case SetPixelOffsetMode:
    case SetCompositingQuality:
    // Accepted and ignored: they change nothing this player draws.
    case StrokeFillPath: return true;
    case ObjectRecord: object(flags, data); return true;
    // Antialiasing follows flag bit 0.
    case SetAntiAliasMode: state_.antialias = flags & 1; return true;
    // Source copy when the low flag byte is 1; any other value blends.
    case SetCompositingMode: state_.sourceCopy = (flags & 0xFF) == 1; return true;
    case Clear: {
      const QColor color = argbColor(r.u32());
      if (!r.ok()) return false;
      begin();
      // The whole frame, mapped into painter coordinates, is filled with the identity transform
      // and Source composition, so the colour, alpha included, replaces what is there; begin has
      // already applied the clip, so the fill stays within it.
      painter_.setTransform(QTransform());
      painter_.setCompositionMode(QPainter::CompositionMode_Source);
      painter_.fillRect(base_.mapRect(frame_), color);
      end();
      ++drawn_;
      return true;
    }
    case SetWorldTransform:
    case ResetWorldTransform:
    case MultiplyWorldTransform:
    case TranslateWorldTransform:
    case ScaleWorldTransform:
    case RotateWorldTransform:
    case SetPageTransform:
    case Save:
    case Restore:
    case BeginContainer:
    case BeginContainerNoParams:
    case EndContainer: return transformRecord(type, flags, r);
    case ResetClip:
    case SetClipRect:
    case SetClipPath:
    case SetClipRegion:
    case OffsetClip: return clipRecord(type, flags, r);
    case DrawImage:
    case DrawImagePoints: return imageRecord(type, flags, r);
    case DrawString: return drawString(flags, r);
    case DrawDriverString: return drawDriverString(flags, r);
    default: return shapeRecord(type, flags, r);
  }
}

void EmfPlusPlayer::object(quint16 flags, QByteArrayView data) {
  // The low flag byte is the slot and bits 8–14 the object type.
  const int id = flags & 0xFF;
  const int type = (flags >> 8) & 0x7F;
  if (id > MaxObjectId) {
    ++damaged_;
    return;
  }
  // Continued parts begin with the object's total size; their bytes gather in pending_ until the
  // total is reached, and a final part without the flag completes the object.
  if (flags & FlagContinued) {
    Reader r(data);
    const qint64 total = r.u32();
    // A part of another id, type or total drops whatever was gathered and starts over.
    if (pending_.id != id || pending_.type != type || pending_.total != total) pending_ = Pending{id, type, total, {}};
    // A total above the cap, or parts that would overrun it, discards the object and is counted as
    // damage.
    if (!r.ok() || total > maxObjectBytes_ || pending_.bytes.size() + r.remaining() > total) {
      pending_ = Pending{};
      ++damaged_;
      return;
    }
    pending_.bytes.append(r.bytes(r.remaining()));
    if (pending_.bytes.size() < total) return;
    const QByteArray whole = pending_.bytes;  // complete, although flagged to go on
    pending_ = Pending{};
    objects_[size_t(id)] = readObject(type, whole);
    return;
  }
  QByteArray whole;
  if (pending_.id == id && pending_.type == type) {
    whole = pending_.bytes;
    // The last part may repeat the total size, as the parts before it do.
    if (Bytes(data).u32(0) == pending_.total && whole.size() + data.size() - 4 <= pending_.total + 3)
      data = data.sliced(4);
    if (whole.size() + data.size() > pending_.total + 3) {  // the last part may be padded
      pending_ = Pending{};
      ++damaged_;
      return;
    }
    whole.append(data);
    data = whole;
  }
  // Any object record clears pending_, so an unfinished object of another id is dropped.
  pending_ = Pending{};
  // The slot is replaced even by monostate, so later drawings that name it find no usable object.
  objects_[size_t(id)] = readObject(type, data);
  // A custom line cap read as monostate is not counted as damage.
  if (std::holds_alternative<std::monostate>(objects_[size_t(id)]) && type != CustomLineCapObject) ++damaged_;
}

// Ids above MaxObjectId give nullptr; objects_ must hold MaxObjectId+1 entries.
const Object *EmfPlusPlayer::objectAt(quint32 id) const { return id <= quint32(MaxObjectId) ? &objects_[id] : nullptr; }

// At 96 DPI: a point is 1.333 pixels, a millimetre 3.78, a document unit 0.32.
qreal EmfPlusPlayer::unitPixels(int unit, bool vertical) const {
  const qreal dpi = vertical ? dpiY_ : dpiX_;
  switch (unit) {
    case UnitPoint: return dpi / 72;
    case UnitInch: return dpi;
    case UnitDocument: return dpi / 300;
    case UnitMillimeter: return dpi / 25.4;
    default: return 1;  // world, display and pixel
  }
}

QTransform EmfPlusPlayer::pageTransform() const {
  // Millimetre units, page scale 2, 96 DPI: about 7.56 pixels for each page unit on each axis.
  return QTransform::fromScale(unitPixels(state_.pageUnit) * state_.pageScale,
                               unitPixels(state_.pageUnit, true) * state_.pageScale);
}

QTransform EmfPlusPlayer::worldToDevice() const {
  // World is applied first, then page, then base_. A transform that fails finiteTransform becomes
  // a zero scale, whose zero determinant makes fill, stroke and drawImage skip the drawing.
  const QTransform t = state_.world * pageTransform() * base_;
  return finiteTransform(t) ? t : QTransform::fromScale(0, 0);
}

BrushObj EmfPlusPlayer::brush(quint16 flags, quint32 id) const {
  // With FlagColor the id field holds the ARGB colour itself.
  if (flags & FlagColor) return {QBrush(argbColor(id)), {}};
  const Object *o = objectAt(id);
  if (const BrushObj *b = o ? std::get_if<BrushObj>(o) : nullptr) return *b;
  // A missing or non-brush object gives NoBrush, which fill skips.
  return {};
}

void EmfPlusPlayer::begin() {
  painter_.save();
  // The clip is stored already mapped by worldToDevice, so it is set under the identity transform
  // before the world transform goes on. Every begin needs a matching end.
  if (state_.hasClip) {
    painter_.setTransform(QTransform());
    painter_.setClipPath(state_.clip, Qt::IntersectClip);
  }
  painter_.setTransform(worldToDevice());
  painter_.setRenderHint(QPainter::Antialiasing, state_.antialias);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_.setCompositionMode(state_.sourceCopy ? QPainter::CompositionMode_Source
                                                : QPainter::CompositionMode_SourceOver);
}

void EmfPlusPlayer::end() { painter_.restore(); }

void EmfPlusPlayer::fill(const QPainterPath &path, const BrushObj &b) {
  if (path.isEmpty() || b.brush.style() == Qt::NoBrush || worldToDevice().determinant() == 0) return;
  // The brush area is in world coordinates, like the path it is cut from.
  const QPainterPath shape = b.area.isEmpty() ? path : path.intersected(b.area);
  if (shape.isEmpty()) return;
  begin();
  fillBounded(painter_, shape, b.brush, worldToDevice());
  end();
  ++drawn_;
}

void EmfPlusPlayer::stroke(const QPainterPath &path, quint32 penId) {
  const Object *o = objectAt(penId);
  const PenObj *p = o ? std::get_if<PenObj>(o) : nullptr;
  const QTransform t = worldToDevice();
  if (!p || path.isEmpty() || t.determinant() == 0) return;
  QPen pen = p->pen;
  // The pen's own transform scales the width by the square root of its area factor.
  qreal width = p->width * std::sqrt(std::abs(p->transform.determinant()));
  if (p->unit != UnitWorld) {
    // A width in pixels or physical units, turned into world units.
    const qreal scale = std::sqrt(std::abs((state_.world * pageTransform()).determinant()));
    // The width becomes world units that reach that many pixels after the world and page
    // transforms: pixel unit, width 2, world and page scaling by 4 (determinant 16) gives 0.5.
    width = scale > 0 ? width * unitPixels(p->unit) / scale : 0;
  }
  const qreal deviceScale = std::sqrt(std::abs(t.determinant()));
  // Widths under one device pixel, or not finite, become a cosmetic 1-pixel pen.
  if (!std::isfinite(width) || width * deviceScale < 1) {
    pen.setCosmetic(true);
    pen.setWidthF(1);
  } else {
    pen.setWidthF(std::min<qreal>(width, 32000));  // QPen keeps its old width past 32768; boundedPen narrows further
  }
  // Shapes at the ends of open figures, one pen width to a unit (anchors at least a few
  // pixels); a line's end is drawn back under a filled arrow so that it does not show past it.
  QPainterPath line = path, fills, outlines;
  if (!p->startShape.isEmpty() || !p->endShape.isEmpty()) {
    // One end-shape unit is the pen width, or one device pixel in world units for a cosmetic pen.
    const qreal unit = pen.isCosmetic() ? 1 / deviceScale : pen.widthF();
    QList<FigureEnd> starts, ends;
    openFigureEnds(path, starts, ends);
    const auto shapeAt = [&](const LineEndShape &shape, const FigureEnd &end) {
      if (shape.isEmpty()) return;
      // Anchors are kept to at least 2.5 device pixels.
      const qreal scale = shape.anchor ? std::max(unit, 2.5 / deviceScale) : unit;
      fills.addPath(placed(shape.fill, end, scale));
      outlines.addPath(placed(shape.outline, end, scale));
      if (end.element >= 0 && shape.inset > 0) {
        // Only along the figure's last (or first) straight piece, and never past its other end.
        const int other =
            path.elementAt(end.element).type == QPainterPath::MoveToElement ? end.element + 1 : end.element - 1;
        const QPointF from = path.elementAt(other);
        const qreal length = std::hypot(end.at.x() - from.x(), end.at.y() - from.y());
        // Inset 1, scale 4, piece 3 long: pulled back min(4, 2.7) = 2.7. Positions come from
        // `path` while `line` is changed, so each end reads the original points.
        const qreal back = std::min(shape.inset * scale, length * 0.9);
        const QPointF moved = end.at - end.out * back;
        line.setElementPositionAt(end.element, moved.x(), moved.y());
      }
    };
    for (const FigureEnd &e : starts) shapeAt(p->startShape, e);
    for (const FigureEnd &e : ends) shapeAt(p->endShape, e);
  }
  pen = boundedPen(pen, line, t);
  const std::optional<QPainterPath> stripes =
      pen.isCosmetic() ? std::nullopt : compoundStripes(line, pen, p->compound, t);
  begin();
  // Set after begin, so the brush area is taken in world coordinates.
  if (!p->brushArea.isEmpty()) painter_.setClipPath(p->brushArea, Qt::IntersectClip);
  if (stripes)
    fillBounded(painter_, *stripes, pen.brush(), t);
  else
    strokeBounded(painter_, line, pen, t);
  // End shapes are filled with the pen's brush and outlined solid, so dashes do not break them.
  if (!fills.isEmpty()) fillBounded(painter_, fills, pen.brush(), t);
  if (!outlines.isEmpty()) {
    QPen plain = pen;
    plain.setStyle(Qt::SolidLine);
    strokeBounded(painter_, outlines, plain, t);
  }
  end();
  ++drawn_;
}

bool EmfPlusPlayer::transformRecord(quint16 type, quint16 flags, Reader &r) {
  // The FlagClosed bit here means append: the new matrix applies after the current world transform
  // rather than before.
  const bool append = flags & FlagClosed;
  const auto apply = [&](const QTransform &m) {
    if (!r.ok()) return false;
    // World scale 2 with a translation of 10 in x: prepended, (0,0) goes to (20,0); appended, to
    // (10,0).
    state_.world = append ? state_.world * m : m * state_.world;
    // A product that fails finiteTransform resets the world to identity.
    if (!finiteTransform(state_.world)) state_.world = QTransform();
    return true;
  };
  switch (type) {
    case SetWorldTransform: {
      const QTransform m = r.matrix();
      if (!r.ok()) return false;
      state_.world = m;
      return true;
    }
    case ResetWorldTransform: state_.world = QTransform(); return true;
    case MultiplyWorldTransform: return apply(r.matrix());
    case TranslateWorldTransform: {
      // The first value is read into a local because the order in which function arguments are
      // evaluated is unspecified.
      const qreal dx = r.f32();
      return apply(QTransform::fromTranslate(dx, r.f32()));
    }
    case ScaleWorldTransform: {
      const qreal sx = r.f32();
      return apply(QTransform::fromScale(sx, r.f32()));
    }
    case RotateWorldTransform: return apply(QTransform().rotate(r.f32()));
    case SetPageTransform: {
      const qreal scale = r.f32();
      // A page scale that is zero, negative or NaN rejects the record and leaves the page
      // unchanged.
      if (!r.ok() || scale <= 0) return false;
      state_.pageUnit = flags & 0xFF;
      state_.pageScale = scale;
      return true;
    }
    case Save:
    case BeginContainerNoParams:
    case BeginContainer: {
      QTransform m;
      if (type == BeginContainer) {
        const QRectF dest = r.rectF(), src = r.rectF();
        // Maps the source rectangle onto the destination: src (0,0,100,100) and dest (10,10,50,50)
        // scale by 0.5 and shift by 10, so (100,100) lands on (60,60). A zero-size source leaves
        // the identity.
        if (src.width() != 0 && src.height() != 0)
          m = QTransform::fromTranslate(-src.x(), -src.y()) *
              QTransform::fromScale(dest.width() / src.width(), dest.height() / src.height()) *
              QTransform::fromTranslate(dest.x(), dest.y());
      }
      const quint32 index = r.u32();
      if (!r.ok()) return false;
      // The state is saved before the container's transform is applied, so Restore or EndContainer
      // undoes it.
      if (saved_.size() < MaxSavedStates) saved_.emplace_back(index, state_);
      state_.world = m * state_.world;
      return true;
    }
    case Restore:
    case EndContainer: {
      const quint32 index = r.u32();
      if (!r.ok()) return false;
      // Searches from the newest entry; a match restores it and drops it with all entries saved
      // after it. An unknown index changes nothing and still counts as success.
      for (size_t i = saved_.size(); i-- > 0;) {
        if (saved_[i].first == index) {
          state_ = saved_[i].second;
          saved_.resize(i);
          return true;
        }
      }
      return true;
    }
    default: return false;
  }
}

void EmfPlusPlayer::combineClip(const QPainterPath &path, int mode) {
  // Paths arrive already in painter coordinates. With no clip set, the current one is hugeArea, so
  // Exclude gives the huge square less the path.
  const QPainterPath current = state_.hasClip ? state_.clip : hugeArea();
  switch (mode) {
    case CombineReplace: state_.clip = path; break;
    case CombineIntersect: state_.clip = current.intersected(path); break;
    case CombineUnion: state_.clip = current.united(path); break;
    // Xor is the union less the intersection; Complement, below, is the new path less the current
    // clip.
    case CombineXor: state_.clip = current.united(path).subtracted(current.intersected(path)); break;
    case CombineExclude: state_.clip = current.subtracted(path); break;
    case CombineComplement: state_.clip = path.subtracted(current); break;
    // An unknown mode leaves both the clip and hasClip as they were.
    default: return;
  }
  // Every drawing is clipped by this path: one grown without bound by a long run of combinations
  // gives way to its bounding box.
  if (state_.clip.elementCount() > MaxClipElements) {
    const QRectF box = state_.clip.boundingRect();
    state_.clip = QPainterPath();
    state_.clip.addRect(box);
  }
  state_.hasClip = true;
}

bool EmfPlusPlayer::clipRecord(quint16 type, quint16 flags, Reader &r) {
  // The combine mode is flag bits 8–11.
  const int mode = (flags >> 8) & 0x0F;
  // Clip shapes are mapped when the record is played, so later world-transform changes do not move
  // the clip.
  const QTransform t = worldToDevice();
  switch (type) {
    case ResetClip:
      state_.hasClip = false;
      state_.clip = QPainterPath();
      return true;
    case SetClipRect: {
      const QRectF rect = r.rectF();
      if (!r.ok()) return false;
      QPainterPath p;
      p.addRect(rect.normalized());
      combineClip(t.map(p), mode);
      return true;
    }
    case SetClipPath: {
      const Object *o = objectAt(flags & 0xFF);
      const QPainterPath *path = o ? std::get_if<QPainterPath>(o) : nullptr;
      if (!path) return false;
      combineClip(t.map(*path), mode);
      return true;
    }
    case SetClipRegion: {
      const Object *o = objectAt(flags & 0xFF);
      const RegionObj *region = o ? std::get_if<RegionObj>(o) : nullptr;
      if (!region) return false;
      // An infinite region stands as hugeArea, unmapped.
      combineClip(region->infinite ? hugeArea() : t.map(region->path), mode);
      return true;
    }
    case OffsetClip: {
      const qreal dx = r.f32(), dy = r.f32();
      if (!r.ok()) return false;
      if (state_.hasClip) {
        // The difference of two mapped points drops the translation: with world scale 2, an offset
        // of (5,0) moves the clip by (10,0).
        const QPointF d = t.map(QPointF(dx, dy)) - t.map(QPointF(0, 0));
        state_.clip.translate(d);
      }
      return true;
    }
    default: return false;
  }
}

bool EmfPlusPlayer::shapeRecord(quint16 type, quint16 flags, Reader &r) {
  const bool compressed = flags & FlagCompressed;
  const bool relative = flags & FlagRelative;
  // Draw records carry the pen id in the low flag byte; fill records carry a brush id, or a
  // colour, in their data.
  const quint32 penId = flags & 0xFF;
  QPainterPath path;
  switch (type) {
    case FillRects:
    case DrawRects: {
      const quint32 brushId = type == FillRects ? r.u32() : 0;
      const quint32 count = r.u32();
      // The count is checked against the bytes left, 8 per compressed rectangle and 16 per float
      // one, before any rectangle is read.
      if (!r.ok() || count > quint64(r.remaining()) / (compressed ? 8 : 16)) return false;
      for (quint32 i = 0; i < count; ++i) path.addRect(r.rect(compressed).normalized());
      if (!r.ok()) return false;
      if (type == FillRects)
        fill(path, brush(flags, brushId));
      else
        stroke(path, penId);
      return true;
    }
    case FillPolygon:
    case DrawLines:
    case DrawBeziers: {
      const quint32 brushId = type == FillPolygon ? r.u32() : 0;
      const QPolygonF points = readPoints(r, r.u32(), compressed, relative);
      if (!r.ok()) return false;
      if (type == DrawBeziers) {
        path.moveTo(points.first());
        // A start point and then triples: 7 points make two segments; 6 make one, and the last two
        // are ignored.
        for (qsizetype i = 1; i + 2 < points.size(); i += 3) path.cubicTo(points[i], points[i + 1], points[i + 2]);
        stroke(path, penId);
      } else if (type == FillPolygon) {
        path.addPolygon(points);
        path.closeSubpath();
        fill(path, brush(flags, brushId));
      } else {
        path.addPolygon(points);
        if (flags & FlagClosed) path.closeSubpath();
        stroke(path, penId);
      }
      return true;
    }
    case FillEllipse:
    case DrawEllipse: {
      const quint32 brushId = type == FillEllipse ? r.u32() : 0;
      const QRectF rect = r.rect(compressed);
      if (!r.ok()) return false;
      path.addEllipse(rect.normalized());
      if (type == FillEllipse)
        fill(path, brush(flags, brushId));
      else
        stroke(path, penId);
      return true;
    }
    case FillPie:
    case DrawPie:
    case DrawArc: {
      const quint32 brushId = type == FillPie ? r.u32() : 0;
      const qreal start = r.f32(), sweep = r.f32();
      const QRectF rect = r.rect(compressed);
      if (!r.ok()) return false;
      path = arcPath(rect, start, sweep, type != DrawArc);
      if (type == FillPie)
        fill(path, brush(flags, brushId));
      else
        stroke(path, penId);
      return true;
    }
    case FillPath:
    case DrawPath: {
      const quint32 id = r.u32();
      // The path object's id is in the flags; the 32-bit value read is the brush for FillPath and
      // the pen for DrawPath.
      const Object *o = objectAt(flags & 0xFF);
      const QPainterPath *p = o ? std::get_if<QPainterPath>(o) : nullptr;
      if (!r.ok() || !p) return false;
      if (type == FillPath)
        fill(*p, brush(flags, id));
      else
        stroke(*p, id);
      return true;
    }
    case FillRegion: {
      const quint32 brushId = r.u32();
      const Object *o = objectAt(flags & 0xFF);
      const RegionObj *region = o ? std::get_if<RegionObj>(o) : nullptr;
      if (!r.ok() || !region) return false;
      if (region->infinite) {
        // An infinite region fills the frame mapped back into world coordinates, so it covers
        // exactly the visible frame.
        path.addRect(worldToDevice().inverted().mapRect(base_.mapRect(frame_)));
      } else {
        path = region->path;
      }
      fill(path, brush(flags, brushId));
      return true;
    }
    case FillClosedCurve:
    case DrawClosedCurve:
    case DrawCurve: {
      const quint32 brushId = type == FillClosedCurve ? r.u32() : 0;
      const qreal tension = r.f32();
      qint64 first = 0, segments = -1;
      if (type == DrawCurve) {
        first = r.u32();
        segments = r.u32();
      }
      const QPolygonF points = readPoints(r, r.u32(), compressed, relative);
      if (!r.ok()) return false;
      // first and segments are clamped to the point count before curvePath trims them further;
      // closed curves keep 0 and -1 and use every point.
      path = curvePath(points, tension, type != DrawCurve, qsizetype(std::min<qint64>(first, points.size())),
                       qsizetype(std::min<qint64>(segments, points.size())));
      if (type == FillClosedCurve) {
        // Here FlagClosed selects winding fill.
        path.setFillRule(flags & FlagClosed ? Qt::WindingFill : Qt::OddEvenFill);
        fill(path, brush(flags, brushId));
      } else {
        stroke(path, penId);
      }
      return true;
    }
    default: return true;  // records this player does not draw
  }
}

bool EmfPlusPlayer::imageRecord(quint16 type, quint16 flags, Reader &r) {
  // The image id is in the flags and the attributes id in the data; no attributes object leaves a
  // null pointer.
  const Object *o = objectAt(flags & 0xFF);
  const ImageObj *image = o ? std::get_if<ImageObj>(o) : nullptr;
  const Object *a = objectAt(r.u32());
  const ImageAttributesObj *attributes = a ? std::get_if<ImageAttributesObj>(a) : nullptr;
  r.i32();  // source unit
  const QRectF source = r.rectF();
  QPointF p0, p1, p2;
  if (type == DrawImage) {
    const QRectF dest = r.rect(flags & FlagCompressed);
    p0 = dest.topLeft();
    p1 = dest.topRight();
    p2 = dest.bottomLeft();
  } else {
    const quint32 count = r.u32();
    // DrawImagePoints must give exactly three points: top left, top right, bottom left.
    if (count != 3) return false;
    const QPolygonF points = readPoints(r, 3, flags & FlagCompressed, flags & FlagRelative);
    if (points.size() != 3) return false;
    p0 = points[0];
    p1 = points[1];
    p2 = points[2];
  }
  if (!r.ok() || !image) return false;
  drawImage(*image, source, p0, p1, p2, attributes);
  return true;
}

void EmfPlusPlayer::drawImage(const ImageObj &image, QRectF source, const QPointF &p0, const QPointF &p1,
                              const QPointF &p2, const ImageAttributesObj *attributes) {
  const bool bitmap = !image.bitmap.isNull();
  source = source.normalized();
  // A metafile is drawn from the part of the source rectangle on it; a bitmap from the whole
  // rectangle, the part beyond the bitmap empty or filled as its attributes say.
  if (!bitmap) source = source.intersected(image.bounds);
  // An empty source, including one outside a metafile's bounds, falls back to the image's whole
  // bounds.
  if (source.isEmpty()) source = image.bounds;
  if (source.isEmpty()) return;
  // The source rectangle mapped onto the parallelogram p0 (top left), p1 (top right), p2 (bottom left).
  const QPointF u = (p1 - p0) / source.width(), v = (p2 - p0) / source.height();
  const QTransform toWorld =
      QTransform::fromTranslate(-source.x(), -source.y()) * QTransform(u.x(), u.y(), v.x(), v.y(), p0.x(), p0.y());
  const QTransform t = toWorld * worldToDevice();
  if (!finiteTransform(t) || t.determinant() == 0) return;
  begin();
  painter_.setTransform(t);
  if (!bitmap) {
    // Clipped in image coordinates, as the painter now carries t.
    painter_.setClipRect(source, Qt::IntersectClip);
    renderMetafile(painter_, image.bounds, image.metafile);
  } else {
    const QRectF inside = source.intersected(image.bounds);
    QPainterPath whole;
    whole.addRect(source);
    // Tiles only when attributes give a non-clamp wrap and the source reaches past the bitmap;
    // otherwise the part outside is filled with the clamp colour, when there are attributes, and
    // the bitmap is drawn where it overlaps.
    if (attributes && attributes->wrap != WrapClamp && inside != source) {
      // Tiles of the bitmap (mirrored as the mode says) over the whole rectangle, placed from its origin.
      fillBounded(painter_, whole, QBrush(wrapTile(image.bitmap, attributes->wrap)), t);
    } else {
      if (attributes && inside != source) {
        QPainterPath within;
        within.addRect(inside);
        fillBounded(painter_, whole.subtracted(within), attributes->clampColor, t);
      }
      // The same rectangle serves as target and source, because the image coordinates are its
      // pixels.
      if (!inside.isEmpty()) painter_.drawImage(inside, image.bitmap, inside);
    }
  }
  end();
  ++drawn_;
}

}  // namespace vl::mf
