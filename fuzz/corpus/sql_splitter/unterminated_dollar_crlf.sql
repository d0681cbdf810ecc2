SELECT 1;
-- note
SELECT $tag_1$ ; $tag#_1$
