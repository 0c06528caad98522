#!/usr/bin/env python3
"""Read an MS-NRBF (.NET Remoting Binary Format) stream and print its root
object's members as one JSON object.

    nrbf_read.py FILE                 print the root members
    nrbf_read.py FILE --expect JSON   also compare them with the JSON file;
                                      exit 1 when they differ

Output: texts as strings, numbers and booleans as themselves, null as null,
Byte arrays as their length, other primitive arrays as lists, nested objects
as {"$class": name, members...}. Malformed input: a message on stderr
("nrbf_read: FILE: byte N: ...") and exit status 1.

Standard library only, and deliberately independent of the game's C++
reader: it exists to cross-check the game's save files against the format.
Bytes after the MessageEnd record are ignored.
"""

import json
import struct
import sys

MAX_DEPTH = 48          # inline objects nested deeper than this are refused
MAX_LISTED_ITEMS = 4096  # larger object arrays print as {"$length": n}

# Primitive type code -> (name, struct format or None for variable size).
PRIMITIVES = {
    1: ("Boolean", "<B"), 2: ("Byte", "<B"), 3: ("Char", None), 5: ("Decimal", None),
    6: ("Double", "<d"), 7: ("Int16", "<h"), 8: ("Int32", "<i"), 9: ("Int64", "<q"),
    10: ("SByte", "<b"), 11: ("Single", "<f"), 12: ("TimeSpan", "<q"), 13: ("DateTime", "<Q"),
    14: ("UInt16", "<H"), 15: ("UInt32", "<I"), 16: ("UInt64", "<Q"),
}
RECORD_NAMES = {
    0: "SerializationHeaderRecord", 1: "ClassWithId", 2: "SystemClassWithMembers",
    3: "ClassWithMembers", 4: "SystemClassWithMembersAndTypes", 5: "ClassWithMembersAndTypes",
    6: "BinaryObjectString", 7: "BinaryArray", 8: "MemberPrimitiveTyped", 9: "MemberReference",
    10: "ObjectNull", 11: "MessageEnd", 12: "BinaryLibrary", 13: "ObjectNullMultiple256",
    14: "ObjectNullMultiple", 15: "ArraySinglePrimitive", 16: "ArraySingleObject",
    17: "ArraySingleString", 21: "MethodCall", 22: "MethodReturn",
}
OBJECT_RECORDS = {1, 2, 3, 4, 5, 6, 7, 15, 16, 17}
BT_PRIMITIVE, BT_STRING, BT_OBJECT, BT_SYSTEM_CLASS, BT_CLASS = 0, 1, 2, 3, 4
BT_OBJECT_ARRAY, BT_STRING_ARRAY, BT_PRIMITIVE_ARRAY = 5, 6, 7


class Malformed(Exception):
    def __init__(self, pos, text):
        super().__init__(f"byte {pos}: {text}")


class Ref:
    """A MemberReference, resolved once the whole stream is read."""
    def __init__(self, target, pos):
        self.target, self.pos = target, pos


class Nulls:
    """One or more consecutive nulls from a single null record."""
    def __init__(self, count):
        self.count = count


class Site:
    """Names a member in error messages; formatted only when one is raised,
    so reading many objects of a class with long names stays cheap."""
    def __init__(self, shape, index):
        self.shape, self.index = shape, index

    def __str__(self):
        return f"member {self.shape.names[self.index]} of {self.shape.name}"


class Instance:
    def __init__(self, oid, shape):
        self.oid, self.shape, self.values = oid, shape, []


class Shape:
    """Class name and member layout, shared by ClassWithId objects."""
    def __init__(self, name, names, types, library, pos):
        self.name, self.names, self.types, self.library, self.pos = name, names, types, library, pos


class PrimArray:
    def __init__(self, kind, items, plain):
        self.kind, self.items, self.plain = kind, items, plain


class ObjArray:
    def __init__(self, length):
        self.length, self.slots = length, {}


class Stream:
    def __init__(self, data):
        self.data, self.pos = data, 0
        self.objects, self.shapes, self.libraries = {}, {}, {}
        self.refs = []
        self.root = None
        self.budget = 2 * len(data) + 64

    # -- raw fields -------------------------------------------------------
    def take(self, n, what):
        if n > len(self.data) - self.pos:
            raise Malformed(self.pos, f"data ends inside {what} ({n} bytes needed, "
                                      f"{len(self.data) - self.pos} left)")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def byte(self, what):
        return self.take(1, what)[0]

    def int32(self, what):
        return struct.unpack("<i", self.take(4, what))[0]

    def text(self, what):
        start, length, shift = self.pos, 0, 0
        for index in range(5):
            if self.pos >= len(self.data):
                raise Malformed(self.pos, f"data ends inside the length of {what}")
            b = self.data[self.pos]
            self.pos += 1
            if index == 4:
                if b & 0x80:
                    raise Malformed(start, f"{what}: length prefix has more than 5 bytes")
                if b > 0x07:
                    raise Malformed(start, f"{what}: length prefix is negative")
            length |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                break
        if length > len(self.data) - self.pos:
            raise Malformed(start, f"{what}: {length} bytes announced, {len(self.data) - self.pos} left")
        raw = self.take(length, what)
        try:
            return raw.decode("utf-8")
        except UnicodeDecodeError:
            raise Malformed(start, f"{what} is not UTF-8") from None

    def primitive(self, code, what):
        name, fmt = PRIMITIVES[code]
        at = self.pos
        if code == 3:  # Char: one UTF-8 character
            lead = self.data[self.pos] if self.pos < len(self.data) else 0
            size = 1 if lead < 0x80 else 2 if lead >= 0xC0 and lead < 0xE0 else 3 if lead < 0xF0 else 4
            try:
                return self.take(size, what).decode("utf-8")
            except UnicodeDecodeError:
                raise Malformed(at, f"{what} is not a UTF-8 character") from None
        if code == 5:
            return self.text(what)
        value = struct.unpack(fmt, self.take(struct.calcsize(fmt), what))[0]
        if code == 1:
            if value > 1:
                raise Malformed(at, f"{what}: Boolean byte {value} is not 0 or 1")
            return bool(value)
        return value

    def prim_code(self, what):
        at = self.pos
        code = self.byte(what)
        if code not in PRIMITIVES:
            raise Malformed(at, f"{what}: {code} is not a primitive type that holds values")
        return code

    def spend(self, n, at):
        self.budget -= n
        if self.budget < 0:
            raise Malformed(at, "more values than the stream's size can hold")

    def claim(self, oid, at, positive=False):
        if oid == 0 or (positive and oid < 0):
            raise Malformed(at, f"object id {oid} is not allowed here")
        if oid in self.objects:
            raise Malformed(at, f"object id {oid} appears twice")
        self.objects[oid] = None  # placeholder until the object is complete

    # -- records ----------------------------------------------------------
    def parse(self):
        if not self.data:
            raise Malformed(0, "empty input")
        if self.byte("record type") != 0:
            raise Malformed(0, "no SerializationHeaderRecord at the start")
        self.root = self.int32("root id")
        self.int32("header id")
        at = self.pos
        version = (self.int32("major version"), self.int32("minor version"))
        if version != (1, 0):
            raise Malformed(at, f"format version {version[0]}.{version[1]} is not 1.0")
        while True:
            if self.pos >= len(self.data):
                raise Malformed(self.pos, "no MessageEnd record")
            at = self.pos
            code = self.byte("record type")
            if code == 11:
                break
            if code == 12:
                self.library(at)
            elif code in OBJECT_RECORDS:
                self.object(code, at, 0)
            else:
                label = RECORD_NAMES.get(code, "unknown record type")
                raise Malformed(at, f"{label} ({code}) where an object or MessageEnd belongs")
        for ref in self.refs:
            if ref.target not in self.objects:
                raise Malformed(ref.pos, f"reference to undefined object {ref.target}")
        for shape in self.shapes.values():
            if shape.library is not None and shape.library not in self.libraries:
                raise Malformed(shape.pos, f"class {shape.name} uses undefined library {shape.library}")

    def library(self, at):
        lid = self.int32("library id")
        name = self.text("library name")
        if lid in self.libraries:
            raise Malformed(at, f"library id {lid} appears twice")
        self.libraries[lid] = name

    def value(self, depth, what):
        while True:
            at = self.pos
            code = self.byte(what)
            if code == 12:
                self.library(at)
                continue
            if code == 10:
                return Nulls(1), at
            if code == 13:
                count = self.byte("null count")
                if count == 0:
                    raise Malformed(at, "ObjectNullMultiple256 of zero nulls")
                return Nulls(count), at
            if code == 14:
                count = self.int32("null count")
                if count <= 0:
                    raise Malformed(at, f"ObjectNullMultiple count {count}")
                return Nulls(count), at
            if code == 9:
                ref = Ref(self.int32("reference id"), at)
                self.refs.append(ref)
                return ref, at
            if code == 8:
                return self.primitive(self.prim_code("primitive type"), what), at
            if code in OBJECT_RECORDS:
                return Ref(self.object(code, at, depth + 1), at), at
            raise Malformed(at, f"{what}: {RECORD_NAMES.get(code, 'unknown record type')} ({code}) "
                                "cannot stand for a value")

    def object(self, code, at, depth):
        if depth > MAX_DEPTH:
            raise Malformed(at, f"objects nested deeper than {MAX_DEPTH}")
        if code == 6:
            oid = self.int32("string id")
            self.claim(oid, at)
            self.objects[oid] = self.text("string")
            return oid
        if code == 15:
            oid = self.int32("array id")
            self.claim(oid, at, positive=True)
            length = self.int32("array length")
            if length < 0:
                raise Malformed(at, f"array length {length}")
            kind = self.prim_code("element type")
            self.objects[oid] = PrimArray(kind, self.prim_items(kind, length, at), True)
            return oid
        if code in (16, 17):
            oid = self.int32("array id")
            self.claim(oid, at, positive=True)
            length = self.int32("array length")
            if length < 0:
                raise Malformed(at, f"array length {length}")
            self.objects[oid] = self.obj_items(length, depth)
            return oid
        if code == 7:
            return self.binary_array(at, depth)
        return self.instance(code, at, depth)

    def prim_items(self, kind, length, at):
        _, fmt = PRIMITIVES[kind]
        size = struct.calcsize(fmt) if fmt else 1
        if length * size > len(self.data) - self.pos:
            raise Malformed(at, f"{length} array elements do not fit in the {len(self.data) - self.pos} bytes left")
        if kind == 2:
            return self.take(length, "byte array")
        return [self.primitive(kind, "array element") for _ in range(length)]

    def obj_items(self, length, depth):
        array = ObjArray(length)
        index = 0
        while index < length:
            item, at = self.value(depth, "array item")
            if isinstance(item, Nulls):
                if item.count > length - index:
                    raise Malformed(at, f"{item.count} nulls overrun the array's {length - index} remaining items")
                index += item.count
                continue
            self.spend(1, at)
            array.slots[index] = item
            index += 1
        return array

    def binary_array(self, at, depth):
        oid = self.int32("array id")
        self.claim(oid, at, positive=True)
        shape = self.byte("array shape")
        if shape > 5:
            raise Malformed(at, f"array shape {shape}")
        rank = self.int32("array rank")
        if rank < 1 or rank > 32 or (shape not in (2, 5) and rank != 1):
            raise Malformed(at, f"array rank {rank} with shape {shape}")
        total = 1
        for _ in range(rank):
            n = self.int32("array length")
            if n < 0:
                raise Malformed(at, f"array length {n}")
            total *= n
        if total > 0x7FFFFFFF:
            raise Malformed(at, "array too large")
        bounds = [self.int32("lower bound") for _ in range(rank)] if shape >= 3 else [0] * rank
        item_type = self.byte("item type")
        info = self.type_info(item_type, "item type")
        if item_type == BT_PRIMITIVE:
            plain = rank == 1 and shape in (0, 3) and bounds == [0]
            self.objects[oid] = PrimArray(info, self.prim_items(info, total, at), plain)
        else:
            self.objects[oid] = self.obj_items(total, depth)
        return oid

    def type_info(self, binary_type, what):
        if binary_type > 7:
            raise Malformed(self.pos - 1, f"{what}: binary type {binary_type}")
        if binary_type in (BT_PRIMITIVE, BT_PRIMITIVE_ARRAY):
            return self.prim_code(what)
        if binary_type == BT_SYSTEM_CLASS:
            return self.text(what)
        if binary_type == BT_CLASS:
            return (self.text(what), self.int32(what + " library"))
        return None

    def instance(self, code, at, depth):
        if code == 1:
            oid = self.int32("object id")
            meta = self.int32("metadata id")
            if meta not in self.shapes:
                raise Malformed(at, f"ClassWithId uses metadata {meta}, not defined before")
            shape = self.shapes[meta]
            self.claim(oid, at)
        else:
            oid = self.int32("object id")
            name = self.text("class name")
            count = self.int32("member count")
            if count < 0 or count > len(self.data) - self.pos:
                raise Malformed(at, f"class {name}: member count {count}")
            names = [self.text("member name") for _ in range(count)]
            types = None
            if code in (4, 5):
                codes = [self.byte("member binary type") for _ in range(count)]
                types = [(c, self.type_info(c, f"member {n}")) for c, n in zip(codes, names)]
            library = self.int32("library id") if code in (3, 5) else None
            shape = Shape(name, names, types, library, at)
            self.claim(oid, at)
        self.shapes[oid] = shape
        obj = Instance(oid, shape)
        self.spend(len(shape.names), at)
        left_null = 0
        for index in range(len(shape.names)):
            raw = shape.types is not None and shape.types[index][0] == BT_PRIMITIVE
            if left_null:
                if raw:
                    raise Malformed(self.pos, f"null run reaches primitive {Site(shape, index)}")
                left_null -= 1
                obj.values.append(None)
            elif raw:
                obj.values.append(self.primitive(shape.types[index][1], Site(shape, index)))
            else:
                item, item_at = self.value(depth, Site(shape, index))
                if isinstance(item, Nulls):
                    if item.count > len(shape.names) - index:
                        raise Malformed(item_at, f"{item.count} nulls overrun the members of {shape.name}")
                    left_null = item.count - 1
                    item = None
                obj.values.append(item)
        self.objects[oid] = obj
        return oid

    # -- output -----------------------------------------------------------
    def to_json(self, value, seen):
        """`seen` holds the ids of the objects being printed around this
        value, so cycles and very deep chains print as {"$ref": id}."""
        if isinstance(value, Ref):
            target = self.objects[value.target]
            if isinstance(target, (Instance, ObjArray)):
                if value.target in seen or len(seen) > MAX_DEPTH:
                    return {"$ref": value.target}
                inner = seen | {value.target}
                if isinstance(target, Instance):
                    return self.members(target, inner, nested=True)
                return self.to_json(target, inner)
            return self.to_json(target, seen)
        if isinstance(value, PrimArray):
            if value.kind == 2:
                return len(value.items)
            return list(value.items)
        if isinstance(value, ObjArray):
            if value.length > MAX_LISTED_ITEMS:
                return {"$length": value.length}
            return [self.to_json(value.slots.get(i), seen) for i in range(value.length)]
        return value  # str, int, float, bool, None

    def members(self, obj, seen, nested=False):
        out = {"$class": obj.shape.name} if nested else {}
        for name, value in zip(obj.shape.names, obj.values):
            out[name] = self.to_json(value, seen)
        return out

    def root_members(self):
        if self.root not in self.objects:
            raise Malformed(1, f"root object {self.root} is not in the stream")
        root = self.objects[self.root]
        if not isinstance(root, Instance):
            raise Malformed(1, f"root object {self.root} is not a class instance")
        return self.members(root, {root.oid})


def main(argv):
    args = argv[1:]
    expect = None
    if "--expect" in args:
        i = args.index("--expect")
        if i + 1 >= len(args):
            print("usage: nrbf_read.py FILE [--expect JSON]", file=sys.stderr)
            return 2
        expect = args[i + 1]
        del args[i:i + 2]
    if len(args) != 1:
        print("usage: nrbf_read.py FILE [--expect JSON]", file=sys.stderr)
        return 2
    path = args[0]
    try:
        with open(path, "rb") as handle:
            data = handle.read()
    except OSError as error:
        print(f"nrbf_read: {path}: {error.strerror}", file=sys.stderr)
        return 1
    stream = Stream(data)
    try:
        stream.parse()
        result = stream.root_members()
    except Malformed as error:
        print(f"nrbf_read: {path}: {error}", file=sys.stderr)
        return 1
    print(json.dumps(result, ensure_ascii=False, indent=1))
    if expect is not None:
        with open(expect, encoding="utf-8") as handle:
            wanted = json.load(handle)
        if wanted != result:
            for key in sorted(set(wanted) | set(result)):
                if wanted.get(key, "<missing>") != result.get(key, "<missing>"):
                    print(f"nrbf_read: {path}: member {key}: read {result.get(key, '<missing>')!r}, "
                          f"expected {wanted.get(key, '<missing>')!r}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
