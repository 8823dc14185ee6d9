/*
 * Turns records of the object data into templates, and templates into constructions on the map.
 * Read takes the fields common to all kinds, then the numbers of the particular kind, then the
 * cell list; the reader only moves forward, so this order is the record's layout. CreateInstance
 * switches on the same kind number, so a new kind needs a case in both switches.
 */
#include "world/vis_cnst_template.h"

#include "world/creature_info.h"
#include "world/data_reader.h"
#include "world/vis_cnst.h"

VisCnstTemplate* VisCnstTemplate::Read(u16 index, DataReader& reader) {
    u16 kind = 0;
    i16 name = 0, t1 = 0, t2 = 0, t3 = 0;
    if (!reader.U16(kind) || !reader.I16(name) || !reader.I16(t1) || !reader.I16(t2) || !reader.I16(t3)) return nullptr;
    VisCnstTemplate* t = nullptr;
    switch (kind) {
        case 0: t = new VisCnstTemplate(0, name, index, t1, t2, t3); break;
        case 1: {
            i16 amount = 0;
            // The kind's numbers are read before the template is allocated, so an early return has
            // nothing to free.
            if (!reader.I16(amount)) return nullptr;
            t = new MovementCnstTemplate(name, index, t1, t2, t3, amount);
            break;
        }
        case 2: t = new ExperienceCnstTemplate(name, index, t1, t2, t3); break;
        case 3: {
            i16 factor = 0;
            if (!reader.I16(factor)) return nullptr;
            t = new ManaCnstTemplate(name, index, t1, t2, t3, factor);
            break;
        }
        case 4: {
            i8 morale = 0, luck = 0;
            if (!reader.I8(morale) || !reader.I8(luck)) return nullptr;
            t = new MoraleLuckCnstTemplate(name, index, t1, t2, t3, morale, luck);
            break;
        }
        case 5: {
            // Read unsigned, but the template's constructor casts each to i32: 0xFFFFFFFF becomes
            // -1 and lowers the stat.
            u32 stats[4] = {0, 0, 0, 0};
            for (auto& s : stats)
                if (!reader.U32(s)) return nullptr;
            t = new StatBonusCnstTemplate(name, index, t1, t2, t3, stats);
            break;
        }
        case 6: t = new PlayerMessageCnstTemplate(name, index, t1, t2, t3); break;
        case 7: t = new MessageCnstTemplate(name, index, t1, t2, t3); break;
        case 8: {
            u16 creature = 0;
            if (!reader.U16(creature)) return nullptr;
            if (!IsCreatureType(creature)) {
                // Failing the reader tells the caller that the record is broken; a null with the
                // reader still good means an unknown kind.
                reader.Fail("creature %u is not a creature type (0..44)", creature);
                return nullptr;
            }
            t = new CreatureDwellingTemplate(name, index, t1, t2, t3, creature);
            break;
        }
        case 9: t = new SkillTeacherTemplate(name, index, t1, t2, t3); break;
        default: {
            // Unknown kind: no numbers of its own; its cells are consumed and dropped.
            VisCnstTemplate placeholder(kind, name, index, t1, t2, t3);
            ReadCellList(reader, placeholder);
            return nullptr;
        }
    }
    // The template belongs to this function until it is returned, so a bad cell list has to delete
    // it.
    if (!ReadCellList(reader, *t)) {
        delete t;
        return nullptr;
    }
    return t;
}

Construction* VisCnstTemplate::CreateInstance(World& world, Point position) {
    switch (kind) {
        case 1: return new MovementCnst(world, this, position);
        case 2: return new ExperienceCnst(world, this, position);
        case 3: return new ManaCnst(world, this, position);
        case 4: return new MoraleLuckCnst(world, this, position);
        case 5: return new StatBonusCnst(world, this, position);
        case 6: return new PlayerMessageCnst(world, this, position);
        case 7: return new MessageCnst(world, this, position);
        case 8: {
            // If the cast fails, creature -1 makes a dwelling with growth 0.
            const CreatureDwellingTemplate* dwelling = ObjectAs<CreatureDwellingTemplate>(this);
            return new CreatureDwelling(world, this, position, dwelling ? dwelling->creature : -1);
        }
        case 9: return new SkillTeacher(world, this, position);
        // Kind 0 has no class of its own and uses the base, whose effect only records the hero.
        default: return new VisCnst(world, this, position);
    }
}
