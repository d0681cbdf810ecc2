CREATE OR REPLACE FUNCTION trg_sync() RETURNS trigger AS $BODY$
BEGIN
  EXECUTE $inner$ UPDATE t SET x = $1; $inner$ USING NEW.id;
  RETURN NEW;
END;
$BODY$ LANGUAGE plpgsql;
DO $$ DECLARE v int; BEGIN v := 1; PERFORM a$b$ FROM t; END $$;
